// Stands in for a third-party header inside the game's include folders.
#error "game code reaches engines and libraries only through platform/ headers"

/*
 * Opens an OpenGL window and runs the host in it until a quit request or a frame limit. Each pass
 * drains SDL's event queue into the input, measures the time since the previous pass, advances the
 * host unless paused, then clears and swaps the window. One Window object owns the SDL handles, so
 * each return from RunInWindow releases them.
 */
#include "app/WindowLoop.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>

#include "app/SdlInput.h"
#include "runtime/Host.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kLongestFrame = 0.1f;  // a stall (a dragged window) must not fast-forward the game

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_GameController* pad = nullptr;
    // Runs after a failed Open too, hence the null checks. The context goes before its window, and
    // SDL_Quit comes last.
    ~Window() {
        if (pad) SDL_GameControllerClose(pad);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

bool Open(Window& w) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "belly-rumble: no window (%s); playing headless\n", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w.window = SDL_CreateWindow("Belly Rumble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (w.window) w.context = SDL_GL_CreateContext(w.window);
    if (!w.window || !w.context) {
        std::fprintf(stderr, "belly-rumble: no OpenGL 3.3 window (%s); playing headless\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    for (int i = 0; i < SDL_NumJoysticks() && !w.pad; ++i)
        if (SDL_IsGameController(i)) w.pad = SDL_GameControllerOpen(i);
    return true;
}

}  // namespace

bool RunInWindow(Host& host, int maxFrames) {
    Window w;
    if (!Open(w)) return false;
    SdlInput input(kWidth, kHeight);
    bool paused = false;
    Uint64 last = SDL_GetPerformanceCounter();
    // A negative maxFrames sets no limit; paused passes count towards a limit too.
    for (int frame = 0; !input.QuitRequested() && (maxFrames < 0 || frame < maxFrames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            input.Handle(event);
            // Key repeats are ignored, or holding Esc would flip the pause over and over.
            if (event.type == SDL_KEYDOWN && !event.key.repeat &&
                event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
                paused = !paused;
        }
        input.BeginFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        const float elapsed =
            static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        // Updated while paused as well, so the time spent paused is not handed to the host on
        // resume.
        last = now;
        if (!paused) host.Frame(std::clamp(elapsed, 0.0f, kLongestFrame));
        int width = kWidth, height = kHeight;
        SDL_GL_GetDrawableSize(w.window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.53f, 0.81f, 0.92f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(w.window);
    }
    return true;
}

#pragma once
#include <memory>

class DataLoader;
class GameWindow;
class Host;

// The game in the browser page: the same host, data and window as the desktop's, one frame per
// animation frame of the browser (never a blocking loop). Paused while the page is hidden, and
// resumed by the first touch, click or key after it is shown again.
class WebGame {
public:
    static constexpr const char* DataFolder = "/data";    // packed into the site
    static constexpr const char* StoreFolder = "/store";  // IndexedDB
    // Frames drawn before the sound starts: the first picture, and the one the page shows as its
    // loading cover goes.
    static constexpr long long SilentFrames = 2;

    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Loads the game data and the first scene and opens the canvas; false (having said why) when
    // the game cannot run.
    bool Start();
    void Frame();
    void PageHidden();
    void Resume();
    // The game's state for the browser tests, as JSON.
    const char* StateText();

private:
    std::unique_ptr<Host> _host;
    std::unique_ptr<DataLoader> _loader;
    std::unique_ptr<GameWindow> _window;
    bool _hiddenPause = false;
    // What the frames cost the page, for the frame-time measurement (web/bench).
    double _frameMilliseconds = 0;
    long long _framesTimed = 0;
};

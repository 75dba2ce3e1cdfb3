#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/GamepadRumble.h"
#include "app/SdlInput.h"
#include "app/ShownButton.h"
#include "app/render/FrameCapture.h"

class Host;
class FrameRenderer;
class SdlAudioOutput;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool sound = true;
    // Sleep out the rest of a 60 Hz frame where vsync does not hold the frame back (software GL,
    // virtual displays). Tests and benchmarks switch it off.
    bool capFrameRate = true;
    // F12 screenshots go here (the current folder when empty).
    std::filesystem::path screenshotFolder;
};

// The game in a window: SDL events become input, the host advances by the real frame time (at
// most a tenth of a second a frame) or by a given one, and the frame is drawn. Esc pauses and
// resumes (the clock stands still meanwhile and does not jump on resume), F12 saves a screenshot,
// Enter / Space / gamepad A press the button the screen shows.
class GameWindow {
public:
    static constexpr float LongestFrame = 0.1f;  // a stall (a dragged window) must not fast-forward
    static constexpr float CappedFrame = 1.0f / 60.0f;

    GameWindow(Host& host, WindowOptions options = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False, having said why, when no window with an OpenGL 3.3 context can be opened.
    bool Open();
    // One frame: events, the virtual finger, the host (unless paused), drawing, swap.
    void Frame(std::optional<float> frameTime = std::nullopt);
    // Draws the current state and shows it, without advancing the game.
    void Present();
    // Clears and shows an empty frame: the floor under every frame's cost, for measurements.
    void PresentEmpty();
    bool QuitRequested() const { return _input && _input->QuitRequested(); }
    bool Paused() const { return _paused; }
    void SetPaused(bool paused);

    // Draws the current state again and reads it back.
    FrameCapture Capture();
    bool SaveScreenshot(const std::filesystem::path& file) { return Capture().SavePng(file); }
    void SetSize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    SdlInput& Input() { return *_input; }
    const FrameRenderer& Renderer() const { return *_renderer; }
    const SdlAudioOutput* Audio() const { return _audio.get(); }

private:
    void HandleEvents();
    void OnKeyDown(SDL_Scancode code);
    void Draw();
    std::filesystem::path NextScreenshotName() const;

    Host& _host;
    WindowOptions _options;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    SDL_GameController* _pad = nullptr;
    bool _sdlStarted = false;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<FrameRenderer> _renderer;
    std::unique_ptr<SdlAudioOutput> _audio;
    GamepadRumble _rumble;
    ShownButton _shownButton;
    int _width;
    int _height;
    bool _paused = false;
    Uint64 _lastTick = 0;
};

enum class WindowRun { NoWindow, Closed, ScreenshotFailed };

// The executable's window loop: frames until the window closes (or `maxFrames`, when not -1, or
// `stop` answers true after a frame), then the screenshot if one was asked for.
WindowRun RunInWindow(Host& host, int maxFrames, const std::filesystem::path& screenshot = {},
                      const std::function<bool()>& stop = {});

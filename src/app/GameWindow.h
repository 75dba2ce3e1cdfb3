#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/GamepadRumble.h"
#include "app/SaveNotice.h"
#include "app/SdlInput.h"
#include "app/ShownButton.h"
#include "app/render/FrameCapture.h"

class Host;
class FrameRenderer;
class GameRun;
class SdlAudioOutput;

struct WindowOptions {
    static constexpr int DefaultLongSide = 1280;
    static constexpr int DefaultShortSide = 720;

    // 0 by 0: 1280 x 720, or 720 x 1280 on a display taller than wide. A size the display's usable
    // area cannot hold is shrunk, keeping its shape, until it fits.
    int width = 0;
    int height = 0;
    bool sound = true;
    // Sleep out the rest of a 60 Hz frame where vsync does not hold the frame back (software GL,
    // virtual displays). Tests and benchmarks switch it off.
    bool capFrameRate = true;
    // F12 screenshots go here (the current folder when empty).
    std::filesystem::path screenshotFolder;
};

// The game in a window: SDL events become input ops fed through the run, the run advances the host
// by the real frame time (at most a tenth of a second a frame) or by a given one, and the frame is
// drawn. Esc pauses and resumes (the clock stands still meanwhile and does not jump on resume), F12
// saves a screenshot and says on screen where it went, Enter / Space / gamepad A tap the button the
// screen shows. While the run's bot plays, the window's own input is left out.
class GameWindow {
public:
    static constexpr float LongestFrame = 0.1f;  // a stall (a dragged window) must not fast-forward
    static constexpr float CappedFrame = 1.0f / 60.0f;
    // Seconds a notice (where a screenshot went) stays on screen.
    static constexpr float NoticeTime = 4.0f;

    // Without a run the window runs a plain one of its own: input in, frames on, no limits.
    GameWindow(Host& host, WindowOptions options = {}, GameRun* run = nullptr);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False, having said why, when no window with an OpenGL 3.3 context can be opened.
    bool Open();
    // Starts the sound output, where there is none yet (Open starts it when options.sound says so).
    void OpenSound();
    // One frame: events, the virtual finger, the host (unless paused), drawing, swap.
    void Frame(std::optional<float> frameTime = std::nullopt);
    // Draws the current state and shows it, without advancing the game.
    void Present();
    // Clears and shows an empty frame: the floor under every frame's cost, for measurements.
    void PresentEmpty();
    // One full-screen pass of the world shader, swapped: what drawing a frame is measured against.
    void PresentFullScreenPass();
    bool QuitRequested() const { return _input && _input->QuitRequested(); }
    bool Paused() const { return _paused; }
    void SetPaused(bool paused);

    // Draws the current state again and reads it back: as the screen shows it, or without the
    // window's own notice (a screenshot shows the game, not where the last one went).
    FrameCapture Capture(bool withNotice = true);
    bool SaveScreenshot(const std::filesystem::path& file) { return Capture(false).SavePng(file); }
    void SetSize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Where the window stands on the desktop, and the usable area of its display.
    SDL_Rect Placement() const;
    SDL_Rect UsableArea() const { return _usable; }
    // The text shown over the game for a while (empty when none).
    const std::string& Notice() const { return _notice; }
    SdlInput& Input() { return *_input; }
    const FrameRenderer& Renderer() const { return *_renderer; }
    const SdlAudioOutput* Audio() const { return _audio.get(); }

private:
    void HandleEvents();
    void ToPixels(SDL_Event& event) const;
    void OnKeyDown(SDL_Scancode code);
    void Draw(bool withNotice);
    void PlaceOnDisplay();
    void Tell(std::string notice);
    std::filesystem::path NextScreenshotName() const;

    Host& _host;
    WindowOptions _options;
    std::unique_ptr<GameRun> _ownRun;
    GameRun* _run;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    SDL_GameController* _pad = nullptr;
    bool _sdlStarted = false;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<FrameRenderer> _renderer;
    std::unique_ptr<SdlAudioOutput> _audio;
    GamepadRumble _rumble;
    ShownButton _shownButton;
    SaveNotice _saveNotice;
    int _width;
    int _height;
    SDL_Rect _usable{0, 0, 0, 0};
    bool _paused = false;
    Uint64 _lastTick = 0;
    std::string _notice;
    float _noticeLeft = 0.0f;
};

enum class WindowRun { NoWindow, Closed, ScreenshotFailed };

// The executable's window loop: frames until the window closes or the run is finished, then the
// screenshot if one was asked for.
WindowRun RunInWindow(Host& host, GameRun& run, WindowOptions options,
                      const std::filesystem::path& screenshot = {});

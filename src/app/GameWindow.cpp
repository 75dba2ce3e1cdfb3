/*
 * Joins SDL's window, input, sound and rumble to a run of the game. Open must succeed before Frame
 * is called, as it makes the window, the input and the renderer that Frame uses. Each frame polls
 * events, feeds them to the run as input ops, advances the run unless paused, then draws and
 * swaps. Two units are kept apart throughout: the stored width and height are window units, while
 * input and drawing use the drawable's pixels.
 */
#include "app/GameWindow.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/GameRun.h"
#include "app/audio/SdlAudioOutput.h"
#include "app/headless/ReplayFile.h"
#include "app/render/FrameRenderer.h"
#include "app/render/Gl.h"
#include "runtime/core/Host.h"
#include "runtime/services/HapticsRecorder.h"
#include "runtime/services/SoundRecorder.h"
#include "runtime/store/SqliteStore.h"

namespace {

// No output stream means no result lines, and the limits, replay and stop function left unset mean
// the run never finishes by itself.
RunSettings PlainWindowRun() {
    RunSettings settings;
    settings.playerAtTheWindow = true;
    settings.out = nullptr;
    return settings;
}

// The asked size, or the default one in the display's shape, shrunk to the usable area keeping its
// shape.
SDL_Point FittedSize(int width, int height, const SDL_Rect& usable) {
    // One missing side replaces both, so a lone width or height is not kept.
    if (width <= 0 || height <= 0) {
        const bool tall = usable.h > usable.w;
        width = tall ? WindowOptions::DefaultShortSide : WindowOptions::DefaultLongSide;
        height = tall ? WindowOptions::DefaultLongSide : WindowOptions::DefaultShortSide;
    }
    // An unknown usable area, given as zeros, leaves the size as asked.
    if (usable.w <= 0 || usable.h <= 0) return {width, height};
    // The 1.0 keeps a small window from being enlarged. For 1280 x 720 in a usable 1024 x 768 the
    // ratios are 0.8 and about 1.07, so the scale is 0.8 and the result 1024 x 576.
    const double scale =
        std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

// Falls back to the display's full bounds, then to all zeros, which the callers take as unknown.
SDL_Rect UsableBounds() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
        return {0, 0, 0, 0};
    return usable;
}

}  // namespace

// A recording of a window's run is refused by nothing when its replay is read.
static_assert(GameWindow::LongestFrame <= ReplayFile::LongestFrameTime);

// The initialisers run in the order the members are declared: _run reads _ownRun, and the sizes
// read _options after the argument was moved into it, so those members must stay in that order.
GameWindow::GameWindow(Host& host, WindowOptions options, GameRun* run)
    : _host(host),
      _options(std::move(options)),
      _ownRun(run ? nullptr : std::make_unique<GameRun>(host, PlainWindowRun())),
      _run(run ? run : _ownRun.get()),
      _width(_options.width),
      _height(_options.height) {}

// The recorders belong to the host and outlive the window, so they let go of the outputs before
// these are destroyed. The renderer goes while its GL context still exists, and SDL itself is shut
// down last. Each step checks what was made, so this also cleans up after an Open that failed
// halfway.
GameWindow::~GameWindow() {
    if (auto* sound = _host.System<SoundRecorder>()) sound->SetOutput(nullptr);
    if (auto* haptics = _host.System<HapticsRecorder>()) haptics->SetOutput(nullptr);
    _audio.reset();
    _renderer.reset();
    if (_pad) SDL_GameControllerClose(_pad);
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_Quit();
}

bool GameWindow::Open() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "belly-rumble: no window (%s)\n", SDL_GetError());
        return false;
    }
    _sdlStarted = true;
    // SDL reads these attributes when the window and context are created, so they must be set
    // before that.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GlTarget::Major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GlTarget::Minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, GlTarget::Profile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _usable = UsableBounds();
    const SDL_Point size = FittedSize(_options.width, _options.height, _usable);
    if (_options.width > 0 && (size.x != _options.width || size.y != _options.height))
        std::fprintf(stderr,
                     "belly-rumble: a %dx%d window does not fit the display's %dx%d; it opens at %dx%d\n",
                     _options.width, _options.height, _usable.w, _usable.h, size.x, size.y);
    _width = size.x;
    _height = size.y;
    const bool known = _usable.w > 0 && _usable.h > 0;
    // Centred in the usable area rather than on the whole display; with a usable width of 1920
    // from x 0, a 1280 wide window starts at 320.
    _window = SDL_CreateWindow("Belly Rumble",
                               known ? _usable.x + (_usable.w - _width) / 2 : SDL_WINDOWPOS_CENTERED,
                               known ? _usable.y + (_usable.h - _height) / 2 : SDL_WINDOWPOS_CENTERED, _width,
                               _height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | GlTarget::WindowFlags);
    if (_window) _context = SDL_GL_CreateContext(_window);
    if (!_window || !_context) {
        std::fprintf(stderr, "belly-rumble: no OpenGL 3.3 window (%s)\n", SDL_GetError());
        return false;
    }
    // Runs after creation because the border sizes can only be asked of an existing window.
    PlaceOnDisplay();
    SDL_GL_SetSwapInterval(1);
    // Read back, as the placing or the window manager may have changed the size asked for.
    SDL_GetWindowSize(_window, &_width, &_height);
    for (int i = 0; i < SDL_NumJoysticks() && !_pad; ++i)
        if (SDL_IsGameController(i)) _pad = SDL_GameControllerOpen(i);
    _rumble.SetGamepad(_pad);
    if (auto* haptics = _host.System<HapticsRecorder>()) haptics->SetOutput(&_rumble);
    if (_options.sound) OpenSound();
    // The window's input goes through the run, as the bot's does, so a recording holds it; while
    // the bot plays only the window's size gets through.
    int pixelsWide = _width, pixelsHigh = _height;
    SDL_GL_GetDrawableSize(_window, &pixelsWide, &pixelsHigh);
    // The input's constructor already feeds a screen size op, so the game has its size in pixels
    // before the first frame.
    _input = std::make_unique<SdlInput>(pixelsWide, pixelsHigh, [this](const InputOp& op) {
        if (!_run->BotPlays() || op.kind == InputOp::Kind::Screen) _run->Feed(op);
    });
    _renderer = std::make_unique<FrameRenderer>();
    // The clock starts once everything is set up, so the first frame does not count the loading
    // time.
    _lastTick = SDL_GetPerformanceCounter();
    return true;
}

void GameWindow::OpenSound() {
    // A second call keeps the existing output, to which the recorder holds a pointer.
    if (_audio) return;
    _audio = std::make_unique<SdlAudioOutput>();
    if (auto* sound = _host.System<SoundRecorder>()) sound->SetOutput(_audio.get());
}

// Where a window manager frames the window, the frame too must stay inside the usable area.
void GameWindow::PlaceOnDisplay() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0 || _usable.w <= 0) return;
    // The borders are taken off the usable area to fit the window's content. With 1920 x 1040
    // usable from 0, 0 and a 30 high title bar, 1010 remain, and a 720 high window goes to y 30 +
    // 145 = 175.
    const SDL_Rect inner{_usable.x + left, _usable.y + top, _usable.w - left - right,
                         _usable.h - top - bottom};
    const SDL_Point size = FittedSize(_width, _height, inner);
    if (size.x != _width || size.y != _height) SDL_SetWindowSize(_window, size.x, size.y);
    SDL_SetWindowPosition(_window, inner.x + (inner.w - size.x) / 2, inner.y + (inner.h - size.y) / 2);
}

SDL_Rect GameWindow::Placement() const {
    SDL_Rect at{0, 0, 0, 0};
    SDL_GetWindowPosition(_window, &at.x, &at.y);
    SDL_GetWindowSize(_window, &at.w, &at.h);
    return at;
}

// A new notice replaces the current one and gets the full time.
void GameWindow::Tell(std::string notice) {
    _notice = std::move(notice);
    _noticeLeft = NoticeTime;
}

std::filesystem::path GameWindow::NextScreenshotName() const {
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "belly-rumble-%Y%m%d-%H%M%S.png", std::localtime(&now));
    return _options.screenshotFolder / name;
}

void GameWindow::SetPaused(bool paused) {
    // Only the change from paused to running restarts the clock, so a call with false while
    // running drops no time.
    if (_paused && !paused) _lastTick = SDL_GetPerformanceCounter();
    _paused = paused;
}

void GameWindow::OnKeyDown(SDL_Scancode code) {
    if (code == SDL_SCANCODE_ESCAPE) SetPaused(!_paused);
    if (code == SDL_SCANCODE_F12) {
        const std::filesystem::path file = NextScreenshotName();
        if (SaveScreenshot(file)) {
            std::printf("belly-rumble: screenshot %s\n", file.c_str());
            Tell("Screenshot saved:\n" + file.string());
        } else {
            Tell("Could not save the screenshot in\n" + file.parent_path().string());
        }
    }
}

// SDL counts the pointer and the window's size in window units; the game, its input and the
// drawing count the drawable's pixels, which a high-density screen (the browser's canvas at the
// device's pixel ratio) has more of.
void GameWindow::ToPixels(SDL_Event& event) const {
    int pixelsWide = _width, pixelsHigh = _height;
    SDL_GL_GetDrawableSize(_window, &pixelsWide, &pixelsHigh);
    // A size event is given the drawable's size, since the input's screen size is in pixels.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        event.window.data1 = pixelsWide;
        event.window.data2 = pixelsHigh;
        return;
    }
    int wide = _width, high = _height;
    SDL_GetWindowSize(_window, &wide, &high);
    // Leaves before a division by zero, and skips the work where units and pixels agree.
    if (wide <= 0 || high <= 0 || (wide == pixelsWide && high == pixelsHigh)) return;
    // The product is taken in 64 bits before dividing, so it cannot overflow. On an 800 unit wide
    // window with 1600 pixels, x 300 becomes 600.
    const auto scale = [](Sint32& v, int pixels, int units) {
        v = static_cast<Sint32>(static_cast<long long>(v) * pixels / units);
    };
    if (event.type == SDL_MOUSEMOTION) {
        scale(event.motion.x, pixelsWide, wide);
        scale(event.motion.y, pixelsHigh, high);
        scale(event.motion.xrel, pixelsWide, wide);
        scale(event.motion.yrel, pixelsHigh, high);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        scale(event.button.x, pixelsWide, wide);
        scale(event.button.y, pixelsHigh, high);
    }
}

void GameWindow::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ToPixels overwrites the event, so this copy keeps the window units for _width and
        // _height below.
        const SDL_Event windowEvent = event;
        ToPixels(event);
        _input->Handle(event);
        // Key repeats are skipped, or holding Esc would flip the pause again and again.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) OnKeyDown(event.key.keysym.scancode);
        // Picks up a gamepad plugged in later, but only while none is open. For this event SDL
        // gives a device index, which is what opening takes.
        if (event.type == SDL_CONTROLLERDEVICEADDED && !_pad) {
            _pad = SDL_GameControllerOpen(event.cdevice.which);
            _rumble.SetGamepad(_pad);
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            _width = windowEvent.window.data1;
            _height = windowEvent.window.data2;
        }
    }
}

void GameWindow::Draw(bool withNotice) {
    int width = _width, height = _height;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    _renderer->Draw(width, height, static_cast<float>(_host.Now()), _paused, withNotice ? _notice : "");
}

void GameWindow::Frame(std::optional<float> frameTime) {
    const Uint64 start = SDL_GetPerformanceCounter();
    HandleEvents();
    // Time runs from the last frame, or from the moment of a resume: the pause is not made up for.
    const Uint64 now = SDL_GetPerformanceCounter();
    const float frequency = static_cast<float>(SDL_GetPerformanceFrequency());
    // The ticks are subtracted as integers first; as floats, two large counter values could lose
    // their small difference.
    const float elapsed = static_cast<float>(now - _lastTick) / frequency;
    _lastTick = now;
    // Taken even while paused, so that a press made during the pause does not tap a button after
    // the resume.
    const bool confirm = _input->TakeConfirm();
    // A given frame time is used as it is; a measured one is limited, so a stall of 0.25 s
    // advances the game by 0.1 s.
    const float advance = frameTime ? *frameTime : std::clamp(elapsed, 0.0f, LongestFrame);
    if (!_paused) {
        // BeginFrame lifts the previous tap, so it must come before Tap: in the other order a new
        // tap would be lifted before the game ran a frame with it. Both feed the run ahead of its
        // Frame, which records them as this frame's input.
        _input->BeginFrame(_host.PhysicsStepCount());
        if (confirm)
            if (const std::optional<Vec2> at = _shownButton.TapPoint(_input->Width(), _input->Height()))
                _input->Tap(*at);
        _run->Frame(advance);
    }
    // Asked after the run's frame, so a failed save counted during it can show in this frame's
    // picture.
    if (std::optional<std::string> told = _saveNotice.Take(SqliteStore::Current())) Tell(std::move(*told));
    // Notices run out while paused too, as advance is measured either way.
    _noticeLeft -= advance;
    if (_noticeLeft <= 0.0f) _notice.clear();
    Present();
    if (_options.capFrameRate) {
        // Counts from the start of the frame, swap included, so a wait for vsync shortens the
        // sleep. With 6 ms spent, 10.67 ms remain and the delay is 10 ms.
        const float spent = static_cast<float>(SDL_GetPerformanceCounter() - start) / frequency;
        if (spent < CappedFrame) SDL_Delay(static_cast<Uint32>((CappedFrame - spent) * 1000.0f));
    }
}

void GameWindow::Present() {
    Draw(true);
    SDL_GL_SwapWindow(_window);
}

void GameWindow::PresentEmpty() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(_window);
}

void GameWindow::PresentFullScreenPass() {
    int width = _width, height = _height;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    _renderer->DrawFullScreenPass(width, height);
    SDL_GL_SwapWindow(_window);
}

// Draws again because a swap leaves the back buffer's content undefined.
FrameCapture GameWindow::Capture(bool withNotice) {
    Draw(withNotice);
    int width = _width, height = _height;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return FrameCapture::Read(width, height);
}

void GameWindow::SetSize(int width, int height) {
    // Width and Height follow only when HandleEvents meets the resulting size event.
    SDL_SetWindowSize(_window, width, height);
}

WindowRun RunInWindow(Host& host, GameRun& run, WindowOptions options,
                      const std::filesystem::path& screenshot) {
    if (options.screenshotFolder.empty()) options.screenshotFolder = host.DataDirectory();
    GameWindow window(host, options, &run);
    if (!window.Open()) return WindowRun::NoWindow;
    while (!window.QuitRequested() && !run.Finished()) window.Frame();
    // Taken while the window is still open; its destructor runs on return.
    if (!screenshot.empty() && !window.SaveScreenshot(screenshot)) return WindowRun::ScreenshotFailed;
    return WindowRun::Closed;
}

#include "app/GameWindow.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/audio/SdlAudioOutput.h"
#include "app/render/FrameRenderer.h"
#include "app/render/Gl.h"
#include "runtime/Host.h"
#include "runtime/services/HapticsRecorder.h"
#include "runtime/services/SoundRecorder.h"

GameWindow::GameWindow(Host& host, WindowOptions options)
    : _host(host), _options(std::move(options)), _width(_options.width), _height(_options.height) {}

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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window = SDL_CreateWindow("Belly Rumble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _width,
                               _height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (_window) _context = SDL_GL_CreateContext(_window);
    if (!_window || !_context) {
        std::fprintf(stderr, "belly-rumble: no OpenGL 3.3 window (%s)\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_GetWindowSize(_window, &_width, &_height);
    for (int i = 0; i < SDL_NumJoysticks() && !_pad; ++i)
        if (SDL_IsGameController(i)) _pad = SDL_GameControllerOpen(i);
    _rumble.SetGamepad(_pad);
    if (auto* haptics = _host.System<HapticsRecorder>()) haptics->SetOutput(&_rumble);
    if (_options.sound) {
        _audio = std::make_unique<SdlAudioOutput>();
        if (auto* sound = _host.System<SoundRecorder>()) sound->SetOutput(_audio.get());
    }
    _input = std::make_unique<SdlInput>(_width, _height);
    _renderer = std::make_unique<FrameRenderer>();
    _lastTick = SDL_GetPerformanceCounter();
    return true;
}

std::filesystem::path GameWindow::NextScreenshotName() const {
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "belly-rumble-%Y%m%d-%H%M%S.png", std::localtime(&now));
    return _options.screenshotFolder / name;
}

void GameWindow::SetPaused(bool paused) {
    if (_paused && !paused) _lastTick = SDL_GetPerformanceCounter();
    _paused = paused;
}

void GameWindow::OnKeyDown(SDL_Scancode code) {
    if (code == SDL_SCANCODE_ESCAPE) SetPaused(!_paused);
    if (code == SDL_SCANCODE_F12) {
        const std::filesystem::path file = NextScreenshotName();
        if (SaveScreenshot(file)) std::printf("belly-rumble: screenshot %s\n", file.c_str());
    }
}

void GameWindow::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        _input->Handle(event);
        if (event.type == SDL_KEYDOWN && !event.key.repeat) OnKeyDown(event.key.keysym.scancode);
        if (event.type == SDL_CONTROLLERDEVICEADDED && !_pad) {
            _pad = SDL_GameControllerOpen(event.cdevice.which);
            _rumble.SetGamepad(_pad);
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            _width = event.window.data1;
            _height = event.window.data2;
        }
    }
}

void GameWindow::Draw() {
    int width = _width, height = _height;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    _renderer->Draw(width, height, static_cast<float>(_host.Now()), _paused);
}

void GameWindow::Frame(std::optional<float> frameTime) {
    const Uint64 start = SDL_GetPerformanceCounter();
    HandleEvents();
    // Time runs from the last frame, or from the moment of a resume: the pause is not made up for.
    const Uint64 now = SDL_GetPerformanceCounter();
    const float frequency = static_cast<float>(SDL_GetPerformanceFrequency());
    const float elapsed = static_cast<float>(now - _lastTick) / frequency;
    _lastTick = now;
    if (_input->TakeConfirm() && !_paused) _shownButton.Press(_width, _height);
    if (!_paused) {
        _input->BeginFrame();
        _host.Frame(frameTime ? *frameTime : std::clamp(elapsed, 0.0f, LongestFrame));
    }
    Present();
    if (_options.capFrameRate) {
        const float spent = static_cast<float>(SDL_GetPerformanceCounter() - start) / frequency;
        if (spent < CappedFrame) SDL_Delay(static_cast<Uint32>((CappedFrame - spent) * 1000.0f));
    }
}

void GameWindow::Present() {
    Draw();
    SDL_GL_SwapWindow(_window);
}

void GameWindow::PresentEmpty() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(_window);
}

FrameCapture GameWindow::Capture() {
    Draw();
    int width = _width, height = _height;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return FrameCapture::Read(width, height);
}

void GameWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(_window, width, height);
}

WindowRun RunInWindow(Host& host, int maxFrames, const std::filesystem::path& screenshot,
                      const std::function<bool()>& stop) {
    WindowOptions options;
    options.screenshotFolder = host.DataDirectory();
    GameWindow window(host, options);
    if (!window.Open()) return WindowRun::NoWindow;
    for (int frame = 0; !window.QuitRequested() && (maxFrames < 0 || frame < maxFrames); ++frame) {
        window.Frame();
        if (stop && stop()) break;
    }
    if (!screenshot.empty() && !window.SaveScreenshot(screenshot)) return WindowRun::ScreenshotFailed;
    return WindowRun::Closed;
}

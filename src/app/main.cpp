// belly-rumble: the game's executable. It builds the game from the data folder and runs the main
// scene: in a window where there is a display, headless otherwise (or with --headless).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/GameWindow.h"
#include "app/headless/PlaySession.h"
#include "runtime/Host.h"
#include "runtime/data/DataLoader.h"

namespace {

constexpr int kDefaultScreenshotFrames = 60;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int Play(const AppOptions& app) {
    PlaySession session(app);
    HostOptions options;
    if (!session.Prepare(options)) return 1;
    Host host(options);

    DataLoader loader(app.gameData);
    std::vector<LoadError> errors;
    const bool loaded = loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host.Scenes(), errors);
    if (!loaded || !host.Scenes().Has(0)) {
        std::fprintf(stderr, "belly-rumble: the game data in %s has problems (see above)\n",
                     app.gameData.c_str());
        return 1;
    }
    session.Started();
    host.Scenes().LoadAdditive(0);
    if (!app.headless && !app.autoplay && !session.IsReplay() && HasDisplay()) {
        const int frames = app.frames < 0 && !app.screenshot.empty() ? kDefaultScreenshotFrames : app.frames;
        const WindowRun run = RunInWindow(host, frames, app.screenshot);
        if (run == WindowRun::ScreenshotFailed) return 1;
        if (run == WindowRun::Closed) {
            std::printf("belly-rumble: window closed after %llu frames\n",
                        static_cast<unsigned long long>(host.FrameCount()));
            return 0;
        }
        std::fprintf(stderr, "belly-rumble: playing headless\n");
    }
    if (!app.screenshot.empty()) {
        std::fprintf(stderr, "belly-rumble: --screenshot needs a window (a display, without --headless)\n");
        return 1;
    }
    return session.RunHeadless(host) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions app;
    app.gameData = BR_DATA_DIR;
    const CommandLine::Result parsed = CommandLine::Parse({argv, static_cast<size_t>(argc)}, app);
    if (!parsed.ok) {
        std::fprintf(stderr,
                     "belly-rumble: %s\nusage: belly-rumble [options]; 'belly-rumble --help' lists them\n",
                     parsed.error.c_str());
        return CommandLine::kExitUsage;
    }
    if (app.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (app.version) {
        std::printf("belly-rumble %.*s\n", static_cast<int>(kAppVersion.size()), kAppVersion.data());
        return 0;
    }
    return Play(app);
}

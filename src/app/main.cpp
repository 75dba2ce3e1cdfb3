// belly-rumble: the game's executable. It builds the game from the data folder and runs the main
// scene: in a window where there is a display, headless otherwise (or with --headless).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowLoop.h"
#include "runtime/Host.h"
#include "runtime/data/DataLoader.h"

namespace {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // -1: until the window closes (headless: a default run)
    std::filesystem::path gameData = BR_DATA_DIR;
    std::filesystem::path userData;  // empty: the user's data directory
    std::optional<uint64_t> seed;
};

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

constexpr int kDefaultHeadlessFrames = 60;

bool ParseArguments(int argc, char** argv, AppOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::stoi(argv[++i]);
        } else if (arg == "--data-dir" && hasValue) {
            options.userData = argv[++i];
        } else if (arg == "--game-data" && hasValue) {
            options.gameData = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::stoull(argv[++i]);
        } else {
            std::fprintf(stderr, "belly-rumble: unknown or incomplete option '%s'\n", arg.c_str());
            std::fprintf(stderr,
                         "usage: belly-rumble [--headless] [--frames N] [--seed S] [--data-dir DIR] "
                         "[--game-data DIR]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions app;
    try {
        if (!ParseArguments(argc, argv, app)) return 2;
    } catch (const std::exception&) {
        std::fprintf(stderr, "belly-rumble: a number was expected after an option\n");
        return 2;
    }

    HostOptions options;
    options.dataDirectory = app.userData;
    options.seed = app.seed;
    Host host(options);

    DataLoader loader(app.gameData);
    std::vector<LoadError> errors;
    const bool loaded = loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host.Scenes(), errors);
    if (!loaded || !host.Scenes().Has(0)) {
        std::fprintf(stderr, "belly-rumble: the game data in %s has problems (see above)\n",
                     app.gameData.c_str());
        return 1;
    }
    host.Scenes().LoadAdditive(0);
    if (!app.headless && HasDisplay() && RunInWindow(host, app.frames)) {
        std::printf("belly-rumble: window closed after %llu frames\n",
                    static_cast<unsigned long long>(host.FrameCount()));
        return 0;
    }
    const int frames = app.frames >= 0 ? app.frames : kDefaultHeadlessFrames;
    host.Frames(frames, 1.0f / 60.0f);
    std::printf("belly-rumble: ran %d frames headless\n", frames);
    return 0;
}

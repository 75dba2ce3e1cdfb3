// belly-rumble: the game's executable. It builds the game from the data folder and runs the main
// scene: in a window where there is a display, headless otherwise (or with --headless).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/ComponentCatalogue.h"
#include "app/GameRun.h"
#include "app/GameWindow.h"
#include "app/headless/PlaySession.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/store/SqliteStore.h"

namespace {

constexpr int ExitFailure = 1;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Progress that could not be kept is refused at the start, not found missing later; --no-save
// plays on knowingly.
int RefuseUnkeptProgress(const std::filesystem::path& where, const std::string& problem) {
    std::fprintf(stderr,
                 "belly-rumble: cannot keep progress in %s (%s); choose another folder with --data-dir, "
                 "or play without saving with --no-save\n",
                 where.c_str(), problem.c_str());
    return ExitFailure;
}

bool CheckDataDirectory(const std::filesystem::path& chosen, bool noSave) {
    const std::filesystem::path dir = chosen.empty() ? SqliteStore::DefaultDirectory() : chosen;
    if (noSave) {
        std::fprintf(stderr, "belly-rumble: --no-save: progress is not saved this run\n");
        return true;
    }
    const std::string problem = SqliteStore::PrepareDirectory(dir);
    if (problem.empty()) return true;
    RefuseUnkeptProgress(dir, problem);
    return false;
}

int ReportFailedScenes(const DataLoader& loader) {
    for (const std::string& scene : loader.FailedScenes())
        std::fprintf(stderr, "belly-rumble: scene '%s' could not be built (see above)\n", scene.c_str());
    return ExitFailure;
}

int Play(const AppOptions& app) {
    PlaySession session(app);
    HostOptions options;
    if (!session.Prepare(options)) return ExitFailure;
    options.saveProgress = !app.noSave;
    if (!CheckDataDirectory(options.dataDirectory, app.noSave)) return ExitFailure;
    Host host(options);
    if (const SqliteStore* store = host.ProgressStore(); !app.noSave && store && !store->IsWritable())
        return RefuseUnkeptProgress(store->FilePath(), store->Problem());

    DataLoader loader(app.gameData);
    std::vector<LoadError> errors;
    const bool loaded = loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host.Scenes(), errors);
    if (!loaded) {
        std::fprintf(stderr, "belly-rumble: the game data in %s has problems (see above)\n",
                     app.gameData.c_str());
        return ExitFailure;
    }
    if (!host.Scenes().Has(0)) {
        std::fprintf(stderr,
                     "belly-rumble: the game data in %s has no scene with index 0, the main scene the game "
                     "starts in\n",
                     app.gameData.c_str());
        return ExitFailure;
    }
    // A scene that does not build leaves the game without its objects: the run ends there.
    const auto failed = [&loader] { return !loader.FailedScenes().empty(); };
    session.Started();
    host.Scenes().LoadAdditive(0);
    if (failed()) return ReportFailedScenes(loader);
    // A display shows the game, also while the bot plays; a replay is for checking, headless.
    if (!app.headless && !session.IsReplay() && HasDisplay()) {
        GameRun run(host, session.Settings(true, failed));
        WindowOptions window;
        window.width = app.windowWidth;
        window.height = app.windowHeight;
        const WindowRun result = RunInWindow(host, run, window, app.screenshot);
        if (failed()) return ReportFailedScenes(loader);
        if (result == WindowRun::ScreenshotFailed) return ExitFailure;
        if (result == WindowRun::Closed) {
            run.Report();
            std::printf("belly-rumble: window closed after %llu frames\n",
                        static_cast<unsigned long long>(host.FrameCount()));
            return session.Finish() && !run.Stuck() ? 0 : ExitFailure;
        }
        std::fprintf(stderr, "belly-rumble: playing headless\n");
    }
    if (!app.screenshot.empty()) {
        std::fprintf(stderr, "belly-rumble: --screenshot needs a window (a display, without --headless)\n");
        return ExitFailure;
    }
    GameRun run(host, session.Settings(false, failed));
    const bool ok = run.RunHeadless();
    if (failed()) return ReportFailedScenes(loader);
    std::printf("belly-rumble: ran %llu frames headless\n", static_cast<unsigned long long>(run.FramesRun()));
    return ok && session.Finish() ? 0 : ExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    // Every line goes out as it is written, so the report and the messages keep their order also
    // when the output goes to a file or a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    AppOptions app;
    app.gameData = BR_DATA_DIR;
    const CommandLine::Result parsed = CommandLine::Parse({argv, static_cast<size_t>(argc)}, app);
    if (!parsed.ok) {
        std::fprintf(stderr,
                     "belly-rumble: %s\nusage: belly-rumble [options]; 'belly-rumble --help' lists them\n",
                     parsed.error.c_str());
        return CommandLine::ExitUsage;
    }
    if (app.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (app.version) {
        std::printf("belly-rumble %.*s\n", static_cast<int>(AppVersion.size()), AppVersion.data());
        return 0;
    }
    if (app.listComponents) {
        std::fputs(ComponentCatalogue::Text().c_str(), stdout);
        return 0;
    }
    return Play(app);
}

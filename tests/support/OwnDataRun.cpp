#include "support/OwnDataRun.h"

#include "platform/Store.h"

namespace {

// The first frame of a started run, as a 60 Hz display gives it.
constexpr float FirstFrameTime = 1.0f / 60.0f;

HostOptions StoreIn(const TempDir& dir, std::optional<uint64_t> seed) {
    HostOptions options;
    options.dataDirectory = dir.Path();
    options.seed = seed;
    return options;
}

}  // namespace

OwnDataRun::OwnDataRun(std::optional<uint64_t> seed) : host(StoreIn(dir, seed)), loader(BR_DATA_DIR) {}

bool OwnDataRun::Register() {
    _errors.clear();
    return Register(host, loader, _errors);
}

bool OwnDataRun::Register(Host& host, DataLoader& loader, std::vector<LoadError>& errors) {
    return loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host.Scenes(), errors);
}

void OwnDataRun::StorePastTheTutorial() {
    Store::SetInt("IsTutorialDone", 1);
    Store::SetInt("CurrentLevelLogicalIndex", 1);
}

void OwnDataRun::Start() {
    host.Scenes().LoadAdditive(MainScene);
}

void OwnDataRun::StartPastTheTutorial() {
    StorePastTheTutorial();
    Start();
}

// The main scene opens the level in its first frame; should it not (other data), the level is
// loaded by hand, so a run still plays the level (whether the main scene opens it is tested apart).
void OwnDataRun::StartInTheLevel() {
    StartPastTheTutorial();
    host.Frame(FirstFrameTime);
    if (!host.Scenes().Loaded(LevelScene)) host.Scenes().LoadAdditive(LevelScene);
}

/*
 * Owns the object world, scenes, store and systems, and advances them one frame at a time. Frame
 * sets the clock first, then runs systems and component steps in a fixed order, ending with the
 * removal of destroyed objects. The static Time and scene functions below forward to the one
 * current host and throw when there is none.
 */
#include "runtime/core/Host.h"

#include <stdexcept>

#include "platform/Scenes.h"
#include "platform/Time.h"
#include "runtime/core/RandomSource.h"
#include "runtime/services/AnalyticsSink.h"
#include "runtime/store/SqliteStore.h"

namespace {
Host* g_host = nullptr;
}

// Services the host opens for the game.
struct Host::Services {
    SqliteStore store;
};

Host::Host(HostOptions options) : _options(std::move(options)), _scenes(_world) {
    if (g_host) throw std::logic_error("only one host may run at a time");
    // Written as a negation so that NaN is refused too; a step of zero would keep the loop in
    // Frame from ending.
    if (!(_options.physicsStep > 0.0f)) throw std::invalid_argument("the physics step must be positive");
    g_host = this;
    _services = std::make_unique<Services>();
    if (_options.seed) RandomSource::Seed(*_options.seed);
    if (_options.openStore) OpenStore();
    _systems = RuntimeSystems::MakeAll();
    static uint64_t hostsMade = 0;
    // Serials start at 1 and are not reused, so the static cache in System() cannot mistake a new
    // host for an earlier one.
    _serial = ++hostsMade;
    // Analytics lines go beside the store; runs that skip, only read or cannot use it keep them in
    // memory.
    if (_options.openStore && _options.saveProgress && _services->store.IsWritable())
        if (auto* analytics = System<AnalyticsSink>())
            analytics->OpenFile(DataDirectory() / AnalyticsSink::FileName);
}

// Without saving, the store is installed even when there is nothing to read, so the game's writes
// are refused quietly instead of each one being reported.
void Host::OpenStore() {
    using Access = SqliteStore::Access;
    const Access access = _options.saveProgress ? Access::ReadWrite : Access::ReadOnly;
    if (_services->store.Open(DataDirectory(), access) || access == Access::ReadOnly)
        SqliteStore::Install(&_services->store);
}

Host::~Host() {
    // Systems go first: they may hold engine objects that components refer to.
    _serial = 0;
    // With the serial already 0, System() no longer answers from its cache, whose pointers die
    // here.
    _systems.clear();
    // The installed pointer refers into _services, so it is withdrawn before they are freed.
    SqliteStore::Install(nullptr);
    _services.reset();
    g_host = nullptr;
}

Host& Host::Current() {
    if (!g_host) throw std::logic_error("no runtime host is running");
    return *g_host;
}

bool Host::HasCurrent() {
    return g_host != nullptr;
}

const SqliteStore* Host::ProgressStore() const {
    return _options.openStore ? &_services->store : nullptr;
}

std::filesystem::path Host::DataDirectory() const {
    if (!_options.dataDirectory.empty()) return _options.dataDirectory;
    return SqliteStore::DefaultDirectory();
}

void Host::Frame(float frameTime) {
    _deltaTime = frameTime;
    _now += frameTime;
    ++_frameCount;
    _world.Scheduling().BeginFrame();

    _scenes.CompletePendingUnloads();
    for (auto& s : _systems) s->OnFrameBegin();
    for (auto& s : _systems) s->OnInput();

    const double step = _options.physicsStep;
    _accumulator += frameTime;
    // Time left over carries on: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01, and the next such frame runs three. The tolerance lets a sum that rounding left just
    // short still count as a full step.
    while (_accumulator + 1e-9 >= step) {
        _accumulator -= step;
        // Repeated before each physics step, so a component made by the previous one gets its
        // first-frame step before its first physics step.
        _world.RunFirstFrameSteps();
        _world.RunPhysicsSteps();
        for (auto& s : _systems) s->OnPhysicsStep(static_cast<float>(step));
        ++_physicsStepCount;
    }
    if (_accumulator < 0) _accumulator = 0;

    _world.RunFirstFrameSteps();
    _world.RunFrameSteps();
    _world.Scheduling().RunDueCalls(_now);
    _world.Scheduling().RunRoutines();
    _world.RunAfterFrameSteps();
    for (auto& s : _systems) s->OnFrameEnd();
    // Destroyed objects stay in memory until the collection after this, because the step lists
    // walked above hold plain pointers to them.
    _world.RunDueDestructions(_now);
    _world.CollectGarbage();
}

void Host::Frames(int count, float frameTime) {
    for (int i = 0; i < count; ++i) Frame(frameTime);
}

// ---- the game's view of time and scenes ----------------------------------------------------------

float Time::DeltaTime() {
    // The whole frame's time, even when asked during a physics step; FixedDeltaTime gives the
    // length of that step.
    return Host::Current().DeltaTime();
}
float Time::FixedDeltaTime() {
    return Host::Current().PhysicsStep();
}
double Time::TimeSinceStart() {
    return Host::Current().Now();
}
uint64_t Time::FrameCount() {
    return Host::Current().FrameCount();
}

void SceneManager::LoadSceneAdditive(int index) {
    Host::Current().Scenes().LoadAdditive(index);
}
void SceneManager::UnloadSceneAsync(int index) {
    Host::Current().Scenes().UnloadAsync(index);
}
Scene* SceneManager::GetSceneByIndex(int index) {
    return Host::Current().Scenes().Loaded(index);
}
void SceneManager::SetActiveScene(Scene* scene) {
    // A null or unloaded scene is ignored, since new parentless objects join the active scene by
    // default.
    if (scene && scene->IsLoaded()) Host::Current().World().SetActiveScene(scene);
}
Scene* SceneManager::GetActiveScene() {
    return Host::Current().World().ActiveScene();
}
int SceneManager::SceneCount() {
    return Host::Current().Scenes().LoadedCount();
}
Event<Scene*, SceneLoadMode>& SceneManager::SceneLoaded() {
    return Host::Current().Scenes().SceneLoaded;
}
Event<Scene*>& SceneManager::SceneUnloaded() {
    return Host::Current().Scenes().SceneUnloaded;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    return Host::Current().World().RootsOf(this);
}

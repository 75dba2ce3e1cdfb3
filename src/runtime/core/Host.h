#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/ObjectWorld.h"
#include "runtime/core/RuntimeSystem.h"
#include "runtime/core/SceneList.h"

class SqliteStore;

struct HostOptions {
    float physicsStep = 0.02f;
    // Where the store and analytics go; empty = the user's data directory.
    std::filesystem::path dataDirectory;
    // Open the persistent store (tests that don't touch it may skip it).
    bool openStore = true;
    // False: play without saving (the store is only read, analytics stay in memory).
    bool saveProgress = true;
    // Seeds the global random generator for a reproducible run.
    std::optional<uint64_t> seed;

    // Nothing on disk: no store, no analytics file (tests and benchmarks that don't persist).
    static HostOptions Headless() {
        HostOptions options;
        options.openStore = false;
        return options;
    }
};

// The runtime: object world, scenes, time and every registered system. Tests and the headless mode
// drive it frame by frame with explicit frame times.
class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& Current();
    static bool HasCurrent();

    // One frame: unloads due, input and UI events, the physics steps owed, frame steps, deferred
    // calls, routines, after-frame steps, due destructions.
    void Frame(float frameTime);
    void Frames(int count, float frameTime);
    // Frames of exactly one physics step each.
    void PhysicsFrames(int count) { Frames(count, _options.physicsStep); }

    ObjectWorld& World() { return _world; }
    SceneList& Scenes() { return _scenes; }
    const HostOptions& Options() const { return _options; }
    std::filesystem::path DataDirectory() const;
    // The open store (null when the host opens none), for what the app tells the player about it.
    const SqliteStore* ProgressStore() const;

    // The host's systems are made with it and live as long, so each kind is looked up once per
    // host (several are asked for on every frame).
    template <class S>
    S* System() {
        static std::pair<uint64_t, S*> cached{0, nullptr};
        if (_serial != 0 && cached.first == _serial) return cached.second;
        S* found = nullptr;
        for (auto& s : _systems)
            if (auto* match = dynamic_cast<S*>(s.get())) {
                found = match;
                break;
            }
        if (_serial != 0) cached = {_serial, found};
        return found;
    }

    // Tells every system that copies of a template were made ready.
    void CopiesReadied(const SceneObject& templateRoot, size_t count) {
        for (auto& s : _systems) s->OnCopiesReadied(templateRoot, count);
    }

    float DeltaTime() const { return _deltaTime; }
    float PhysicsStep() const { return _options.physicsStep; }
    double Now() const { return _now; }
    uint64_t FrameCount() const { return _frameCount; }
    // Physics steps run since the start: the app's input asks whether a step has seen what it fed.
    uint64_t PhysicsStepCount() const { return _physicsStepCount; }

private:
    void OpenStore();

    HostOptions _options;
    ObjectWorld _world;
    SceneList _scenes;
    std::vector<std::unique_ptr<RuntimeSystem>> _systems;
    uint64_t _serial = 0;  // which host this is, once its systems exist; 0 before
    struct Services;
    std::unique_ptr<Services> _services;
    float _deltaTime = 0.0f;
    double _now = 0.0;
    double _accumulator = 0.0;
    uint64_t _frameCount = 0;
    uint64_t _physicsStepCount = 0;
};

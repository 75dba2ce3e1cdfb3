#include "runtime/core/SceneList.h"

#include <algorithm>

#include "platform/Log.h"
#include "runtime/core/ObjectWorld.h"
#include "runtime/core/RuntimeAccess.h"

void SceneList::Register(int index, std::string name, Builder builder) {
    _entries[index] = Entry{std::move(name), std::move(builder)};
}

// Loading runs in this order: the scene's objects are built whole (found by lookups from then on);
// their creation steps run, and objects those steps create without a parent belong to the scene;
// then the loaded notification. Their first-frame steps come with the next frame.
void SceneList::LoadAdditive(int index) {
    auto it = _entries.find(index);
    if (it == _entries.end()) {
        Log::Error("no scene with index " + std::to_string(index) + " in the scene list");
        return;
    }
    if (IsLoading(index) || Loaded(index)) {
        Log::Error("scene " + std::to_string(index) + " is already " +
                   (IsLoading(index) ? "loading" : "loaded") + "; it is not loaded a second time");
        return;
    }
    Scene* scene = _world.NewScene(index, it->second.name, true);
    _loading.push_back(index);
    _world.PushBuildTarget(scene);
    try {
        BuildAndCreate(*scene, it->second.builder);
    } catch (...) {
        _world.PopBuildTarget();
        std::erase(_loading, index);
        throw;
    }
    _world.PopBuildTarget();
    std::erase(_loading, index);
    SceneLoaded.Raise(scene, SceneLoadMode::Additive);
}

void SceneList::BuildAndCreate(Scene& scene, const Builder& builder) {
    _world.BeginBatch();
    try {
        builder(scene);
    } catch (...) {
        _world.EndBatch();
        throw;
    }
    RuntimeAccess::Loaded(scene) = true;
    _loaded.push_back(&scene);
    // The first scene loaded into an empty world becomes the active one.
    if (_world.ActiveScene() == _world.DefaultScene() && _world.RootsOf(_world.DefaultScene()).empty())
        _world.SetActiveScene(&scene);
    _world.EndBatch();  // the creation steps of the whole scene
}

bool SceneList::IsLoading(int index) const {
    return std::find(_loading.begin(), _loading.end(), index) != _loading.end();
}

void SceneList::UnloadAsync(int index) {
    if (!Loaded(index)) {
        Log::Warning("scene " + std::to_string(index) + " is not loaded; nothing to unload");
        return;
    }
    if (std::find(_pendingUnloads.begin(), _pendingUnloads.end(), index) == _pendingUnloads.end())
        _pendingUnloads.push_back(index);
}

void SceneList::CompletePendingUnloads() {
    if (_pendingUnloads.empty()) return;
    std::vector<int> due;
    due.swap(_pendingUnloads);
    for (int index : due) {
        Scene* scene = Loaded(index);
        if (!scene) continue;
        _loaded.erase(std::find(_loaded.begin(), _loaded.end(), scene));
        _world.DeleteScene(scene);
        SceneUnloaded.Raise(scene);
    }
}

Scene* SceneList::Loaded(int index) const {
    for (Scene* s : _loaded)
        if (s->Index() == index) return s;
    return nullptr;
}

int SceneList::LoadedCount() const {
    return static_cast<int>(_loaded.size());
}

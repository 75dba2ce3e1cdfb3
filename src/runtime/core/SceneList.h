#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Scenes.h"

class ObjectWorld;

// The numbered scene list (0 = the persistent main scene). Each entry builds its scene's objects,
// from a data file or, in tests, from code.
class SceneList {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneList(ObjectWorld& world) : _world(world) {}

    void Register(int index, std::string name, Builder builder);
    bool Has(int index) const { return _entries.count(index) != 0; }

    void LoadAdditive(int index);
    void UnloadAsync(int index);
    // Completes the unloads asked for before this frame boundary.
    void CompletePendingUnloads();
    Scene* Loaded(int index) const;
    int LoadedCount() const;

    Event<Scene*, SceneLoadMode> SceneLoaded;
    Event<Scene*> SceneUnloaded;

private:
    void BuildAndCreate(Scene& scene, const Builder& builder);
    bool IsLoading(int index) const;

    struct Entry {
        std::string name;
        Builder builder;
    };
    ObjectWorld& _world;
    std::map<int, Entry> _entries;
    std::vector<Scene*> _loaded;
    std::vector<int> _pendingUnloads;
    std::vector<int> _loading;  // being built or created right now
};

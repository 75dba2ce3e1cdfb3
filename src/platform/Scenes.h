#pragma once
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/RuntimeAccess.h"

class SceneObject;

// A loaded scene of the numbered scene list (0 = the persistent main scene).
class Scene {
public:
    int Index() const { return _index; }
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    std::vector<SceneObject*> RootObjects() const;

private:
    friend struct RuntimeAccess;
    int _index = -1;
    std::string _name;
    bool _loaded = false;
    bool _live = false;  // holds playing objects (not the template store or a loader's staging area)
};

enum class SceneLoadMode { Additive };

namespace SceneManager {
// Builds the scene now beside the loaded ones; its creation steps run, then SceneLoaded is raised.
void LoadSceneAdditive(int index);
// Unloads at the next frame boundary, then raises SceneUnloaded.
void UnloadSceneAsync(int index);
Scene* GetSceneByIndex(int index);
// New objects go to the active scene.
void SetActiveScene(Scene* scene);
Scene* GetActiveScene();
int SceneCount();

Event<Scene*, SceneLoadMode>& SceneLoaded();
Event<Scene*>& SceneUnloaded();
}  // namespace SceneManager

#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Creation from templates, destruction and lookups of live objects.
//
// A template is an object tree kept out of the scenes (see Templates in platform/Assets.h); any
// live object can be cloned the same way. Clones are built whole first: their creation steps run
// after the whole tree exists, and lookups find them from the moment they are built.

// A copy at the original's own placement, in the active scene.
SceneObject* Instantiate(const SceneObject& original);
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation);
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent);
// Under `parent`: with `keepWorld` the copy keeps the original's world orientation and size (its
// world position is the original's too); otherwise it takes the original's local placement under
// `parent`.
SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool keepWorld);

// The same for a component: clones its object and answers the matching component of the copy.
template <class T, class... Args>
T* Instantiate(const T& original, Args&&... args) {
    SceneObject* copy = Instantiate(original.GetSceneObject(), std::forward<Args>(args)...);
    return static_cast<T*>(CloneCounterpart(original, *copy));
}
Component* CloneCounterpart(const Component& original, const SceneObject& copyRoot);

// Copies of a template made ready before play: after this, `count` copies of it can be made (all
// at once, or again after their destruction) without building one, so copying it allocates
// nothing. A level calls it while it loads, for each template it copies in play, with the most
// copies its data lets live at once. Objects that are not templates are ignored.
void ReadyCopies(const SceneObject& templateRoot, size_t count);
template <class T>
void ReadyCopies(const T& templateComponent, size_t count) {
    ReadyCopies(templateComponent.GetSceneObject(), count);
}

// Destroys the object and its subtree at the end of the frame, or `delay` seconds later.
void Destroy(SceneObject* object, float delay = 0.0f);
// Destroys the object and its subtree now: destruction steps run, references read none.
void DestroyImmediate(SceneObject* object);

namespace Lookup {
// Live components of loaded scenes, in creation order.
std::span<Component* const> AllComponents();
}  // namespace Lookup

// The first live component of type T (or derived) in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : Lookup::AllComponents())
        if (auto* match = dynamic_cast<T*>(c);
            match && (includeInactive || c->GetSceneObject().ActiveInHierarchy()))
            return match;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (Component* c : Lookup::AllComponents())
        if (auto* match = dynamic_cast<T*>(c);
            match && (includeInactive || c->GetSceneObject().ActiveInHierarchy()))
            found.push_back(match);
    return found;
}

// The lazily cached single instance of a type: looked up on first use (inactive objects included)
// and looked up again once the cached one has been destroyed.
template <class T>
class Singleton {
public:
    static T* Instance() {
        T* instance = _cached.Get();
        if (!instance) {
            instance = FindObjectOfType<T>(true);
            _cached = instance;
        }
        return instance;
    }

private:
    static inline Ref<T> _cached;
};

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RuntimeAccess.h"
#include "platform/Transform.h"

class Scene;

// A named, tagged object in a scene with a transform, children and components.
class SceneObject final : public Object {
public:
    // Creates an active object in the active scene (or under `parent`, taking its scene).
    static SceneObject* Create(std::string name = "Object", Transform* parent = nullptr);

    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    // Tags compare exactly (case-sensitive).
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const {
        return _activeSeenAt == s_activityClock ? _activeInHierarchy : WorkOutActiveInHierarchy();
    }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    // Path of names from the root, for messages ("Level/Player/Body").
    std::string Path() const;
    bool IsDestroyed() const { return _destroyed; }

    template <class T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Adds an already made component (used by the data loader and cloning).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* match = As<T>(c.get()); match && !c->IsDestroyed()) return match;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* match = As<T>(c.get()); match && !c->IsDestroyed()) out.push_back(match);
    }
    // This object first, then its children depth first, siblings in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            o.GetComponents(out);
            return true;
        });
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->Parent())
            if (T* found = t->GetSceneObject().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Depth first, parent before children; `visit` returns false to stop. Inactive subtrees are
    // skipped unless `includeInactive`.
    template <class Visit>
    bool VisitSubtree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        return VisitFrom(includeInactive, visit);
    }

private:
    friend struct RuntimeAccess;
    SceneObject();
    Component* Attach(std::unique_ptr<Component> component);
    bool WorkOutActiveInHierarchy() const;
    // Every change that can turn an object on or off in the hierarchy (an active flag set, a
    // parent link changed) moves this clock; an object's flag is worked out again, from its
    // parent's, when it was last worked out at another time.
    static void ActivityChanged() { ++s_activityClock; }

    // A final type is matched by its exact type, far cheaper than a cast that searches the
    // hierarchy: lookups of rectangles, images and texts run every frame.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    template <class Visit>
    bool VisitFrom(bool includeInactive, Visit& visit) const {
        if (!includeInactive && !_activeSelf) return true;
        if (!visit(*this)) return false;
        for (Transform* child : _transform->Children())
            if (!child->GetSceneObject().VisitFrom(includeInactive, visit)) return false;
        return true;
    }

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _destroyed = false;
    mutable bool _activeInHierarchy = true;
    mutable uint64_t _activeSeenAt = 0;  // the activity clock it was worked out at; 0 never
    static inline uint64_t s_activityClock = 1;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    // The root of a copy of a template names it, so that once destroyed the copy can be kept and
    // made into a fresh copy of it again.
    ObjectHandle _template;
    bool _kept = false;  // destroyed and kept for reuse
};

template <class T>
T* Component::GetComponent() const {
    return _sceneObject->GetComponent<T>();
}

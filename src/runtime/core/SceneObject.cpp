/*
 * Implements the parts of a scene object that depend on its transform's parent chain or on the
 * current ObjectWorld, which makes objects and is told of changes in activity and components.
 */
#include "platform/SceneObject.h"

#include "runtime/core/ObjectWorld.h"

SceneObject::SceneObject() = default;
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return ObjectWorld::Current().NewObject(std::move(name), parent);
}

bool SceneObject::WorkOutActiveInHierarchy() const {
    if (!_transform) return true;  // being made: its transform is being attached
    const Transform* parent = _transform->Parent();
    // An inactive ancestor makes the whole branch below it inactive, whatever the objects' own
    // flags say.
    _activeInHierarchy = _activeSelf && (!parent || parent->GetSceneObject().ActiveInHierarchy());
    _activeSeenAt = s_activityClock;
    return _activeInHierarchy;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Read before the flag changes, because the world is told the old state afterwards.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    ActivityChanged();
    ObjectWorld::Current().OnActiveSelfChanged(*this, was);
}

std::string SceneObject::Path() const {
    std::string path = _name;
    // Prepends each ancestor: c under b under a gives "a/b/c".
    for (const Transform* t = _transform->Parent(); t; t = t->Parent())
        path = t->GetSceneObject()._name + "/" + path;
    return path;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner link and the list entry are in place before the world hears of the component.
    raw->_sceneObject = this;
    _components.push_back(std::move(component));
    ObjectWorld::Current().OnComponentAttached(*raw);
    return raw;
}

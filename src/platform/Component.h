#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/RuntimeAccess.h"

class SceneObject;
class Transform;
class Scene;
struct ContactReport;
struct TypeInfo;

// Identifies a running per-frame routine of a component.
struct RoutineId {
    uint64_t value = 0;
    bool operator==(const RoutineId&) const = default;
};

// Game behaviour lives in components on scene objects. The runtime calls their steps:
// creation (once, when the object is created active or first becomes active), first frame (once,
// before the component's first frame or physics step), physics step, frame, after frame, and
// destruction. An inactive object (or one under an inactive parent) gets no steps and no contacts.
class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& GetSceneObject() const { return *_sceneObject; }
    Transform& GetTransform() const;
    template <class T>
    T* GetComponent() const;

    // Steps have run (creation done, object not destroyed) and the object is active in the hierarchy.
    bool IsActiveAndCreated() const;
    bool IsCreated() const { return _created; }
    bool IsDestroyed() const { return _destroyed; }
    const TypeInfo* GetTypeInfo() const { return _typeInfo; }

protected:
    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    // A type that does not override one of these three steps reaches Component's own empty body;
    // the first time that body runs, the runtime stops calling the step on every component of the
    // type. So an override must never call Component's own body (calling a base type's override is
    // fine): the component would leave that step for good.
    virtual void OnPhysicsStep();
    virtual void OnFrame();
    virtual void OnAfterFrame();
    virtual void OnDestroy() {}

    // Contacts of this object's colliders (see platform/Physics.h). The report is valid during the call.
    virtual void OnContactBegin(const ContactReport&) {}
    virtual void OnContactPersist(const ContactReport&) {}
    virtual void OnContactEnd(const ContactReport&) {}
    virtual void OnTriggerEnter(SceneObject&) {}
    virtual void OnTriggerStay(SceneObject&) {}
    virtual void OnTriggerLeave(SceneObject&) {}

    // Called when the object becomes active or inactive in the hierarchy after creation. The runtime's
    // own components use it (a collider leaves the physics world); game code rarely needs it.
    virtual void OnActiveInHierarchyChanged(bool /*active*/) {}
    // Called when this object or one above it has been given another parent (a collider finds
    // the body it now belongs to).
    virtual void OnTransformParentChanged() {}
    // Called on each component of a copy once the whole copy and all its fields are in place,
    // parents first, with the component it was copied from (a rectangle takes its original's
    // anchored place in its new parent).
    virtual void OnCopied(const Component& /*original*/) {}

    // Runs `method` after `delay` seconds of game time. Dropped if this component is destroyed first;
    // still runs while the object is inactive. `name` is for logs.
    template <class T>
    void Invoke(void (T::*method)(), float delay, const char* name = "") {
        // The call gets its owner back when it runs, so it holds the method alone: small enough
        // to live inside the function object, scheduling allocates nothing.
        ScheduleCall([method](Component& owner) { (static_cast<T&>(owner).*method)(); }, delay, name);
    }
    void CancelInvokes();

    // A per-frame routine: the first step runs now, then one step per frame while `step` returns
    // true. It stops for good when its component is deactivated or destroyed.
    RoutineId StartRoutine(std::function<bool()> step);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class SceneObject;
    friend struct RuntimeAccess;
    template <class C>
    friend struct ContactHandlers;
    void ScheduleCall(std::function<void(Component&)> call, float delay, const char* name);

    SceneObject* _sceneObject = nullptr;
    const TypeInfo* _typeInfo = nullptr;
    uint64_t _sequence = 0;
    int _executionOrder = 0;
    bool _created = false;
    bool _started = false;
    bool _destroyed = false;
    bool _steps = true;          // false for components that take no steps (transforms)
    uint8_t _declinedSteps = 0;  // bits of the steps whose empty body has run, by ObjectWorld::StepKind
    bool _hearsContacts = true;  // false for types that override no contact or trigger handler
    bool _isCollider = false;    // known once, when attached: the physics sync looks every step
};

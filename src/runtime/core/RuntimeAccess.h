/*
 * Reaches members by name through templates that take the class from the argument, so one accessor
 * serves any class that has such a member and lets this struct in. The field accessors return a
 * reference to the member itself, and the method accessors pass their arguments on and return what
 * the method returns. Nothing is checked on the way, and a raw write skips what the public setters
 * do afterwards, such as Transform::Touch or telling the ObjectWorld. The caller owes those steps,
 * in the order the setters take them.
 */
#pragma once
#include <utility>

#include "platform/Component.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Transform.h"

// The runtime's one door into the private state of the platform's classes (they name it as their
// only friend). Every accessor inlines to the member it names, so the door costs nothing per step.
struct RuntimeAccess {
    // The object comes from a plain new, so the caller must hand the pointer to an owner.
    static SceneObject* NewSceneObject() { return new SceneObject(); }
    // With a const argument T is deduced as const, so the reference that comes back is read-only
    // too. It refers into x and must not outlive it.
    template <class T>
    static auto& Proxy(T& x) {
        return x._proxy;
    }
    template <class T>
    static auto& TransformOf(T& x) {
        return x._transform;
    }
    template <class T>
    static auto& SceneOf(T& x) {
        return x._scene;
    }
    template <class T>
    static auto& Destroyed(T& x) {
        return x._destroyed;
    }
    // On a SceneObject this list owns its components. Pushing to it directly neither sets the
    // component's owner link nor tells the world, both of which SceneObject::Attach does.
    template <class T>
    static auto& ComponentsOf(T& x) {
        return x._components;
    }
    template <class T>
    static auto& Live(T& x) {
        return x._live;
    }
    template <class T>
    static auto& Created(T& x) {
        return x._created;
    }
    template <class T>
    static auto& TakesSteps(T& x) {
        return x._steps;
    }
    template <class T>
    static auto& DeclinedSteps(T& x) {
        return x._declinedSteps;
    }
    template <class T>
    static auto& Started(T& x) {
        return x._started;
    }
    template <class T>
    static auto& Sequence(T& x) {
        return x._sequence;
    }
    // On a Transform the order of this list is the sibling order. A child added here needs its
    // parent link set separately, through ParentOf.
    template <class T>
    static auto& ChildrenOf(T& x) {
        return x._children;
    }
    template <class T>
    static auto& TypeOf(T& x) {
        return x._typeInfo;
    }
    template <class T>
    static auto& Watched(T& x) {
        return x._watched;
    }
    // While this is set on a Transform, Touch records no further change of it; once it is cleared,
    // the next Touch records again if the transform is watched.
    template <class T>
    static auto& Recorded(T& x) {
        return x._recorded;
    }
    // The active flag and the parent link are handed out to be set: the hierarchy flags worked
    // out from them are worked out again. (A parent link set here is followed by a transform
    // change, or belongs to a transform just made, so world versions stand.)
    template <class T>
    static auto& ActiveSelf(T& x) {
        // Runs before the caller's write, so the reference is to be written at once: an
        // ActiveInHierarchy read in between would store the old answer as current.
        SceneObject::ActivityChanged();
        return x._activeSelf;
    }
    static void ActivityChanged() { SceneObject::ActivityChanged(); }
    // Where Object::Resolve reads the slot table, after it grew.
    static void PublishSlots(const ObjectSlot* slots, uint32_t count) {
        // Only the pointer is stored, not a copy of the table, so it has to be published again
        // whenever the table's storage moves and before the next lookup.
        Object::s_slots = slots;
        Object::s_slotCount = count;
    }
    template <class T>
    static auto& SceneObjectOf(T& x) {
        return x._sceneObject;
    }
    template <class T>
    static auto& HearsContacts(T& x) {
        return x._hearsContacts;
    }
    template <class T>
    static auto& Kinematic(T& x) {
        return x._isKinematic;
    }
    template <class T>
    static auto& StoredVelocity(T& x) {
        return x._velocity;
    }
    template <class T>
    static auto& PendingForce(T& x) {
        return x._pendingForce;
    }
    template <class T>
    static auto& StoredAngularVelocity(T& x) {
        return x._angularVelocity;
    }
    template <class T>
    static auto& Complete(T& x) {
        return x._complete;
    }
    template <class T>
    static auto& TagOf(T& x) {
        return x._tag;
    }
    template <class T>
    static auto& NameOf(T& x) {
        return x._name;
    }
    template <class T>
    static auto& ExecutionOrder(T& x) {
        return x._executionOrder;
    }
    // SceneList sets this on a scene after its builder has returned and before the creation steps
    // run, so those steps already see it set.
    template <class T>
    static auto& Loaded(T& x) {
        return x._loaded;
    }
    // Writing a Transform's local scale, position or rotation this way leaves its cached world
    // pose standing until Touch is called; one Touch covers several writes.
    template <class T>
    static auto& LocalScaleOf(T& x) {
        return x._localScale;
    }
    template <class T>
    static auto& LocalPositionOf(T& x) {
        return x._localPosition;
    }
    // The public setter normalizes the rotation; a write here must bring a unit quaternion itself.
    template <class T>
    static auto& LocalRotationOf(T& x) {
        return x._localRotation;
    }
    template <class T>
    static auto& IsCollider(T& x) {
        return x._isCollider;
    }
    template <class T>
    static auto& MassOf(T& x) {
        return x._mass;
    }
    template <class T>
    static auto& DragOf(T& x) {
        return x._drag;
    }
    template <class T>
    static auto& AngularDragOf(T& x) {
        return x._angularDrag;
    }
    template <class T>
    static auto& GravityOf(T& x) {
        return x._useGravity;
    }
    template <class T>
    static auto& CornersOf(T& x) {
        return x._corners;
    }
    template <class T>
    static auto& CountOf(T& x) {
        return x._count;
    }
    template <class T>
    static auto& IndexOf(T& x) {
        return x._index;
    }
    // Changes only the child's side of the link, not either parent's child list. Even a plain read
    // through it makes the hierarchy flags be worked out again.
    template <class T>
    static auto& ParentOf(T& x) {
        SceneObject::ActivityChanged();
        return x._parent;
    }
    template <class T>
    static auto& VersionOf(T& x) {
        return x._version;
    }
    template <class T>
    static auto& TemplateOf(T& x) {
        return x._template;
    }
    template <class T>
    static auto& Kept(T& x) {
        return x._kept;
    }
    // On a Transform this already calls Touch and ActivityChanged, and does nothing when there is
    // no parent.
    template <class T, class... A>
    static decltype(auto) DetachFromParent(T& x, A&&... a) {
        return x.DetachFromParent(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) Retire(T& x, A&&... a) {
        return x.Retire(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) Renew(T& x, A&&... a) {
        return x.Renew(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnActiveInHierarchyChanged(T& x, A&&... a) {
        return x.OnActiveInHierarchyChanged(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnTriggerStay(T& x, A&&... a) {
        return x.OnTriggerStay(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnTriggerLeave(T& x, A&&... a) {
        return x.OnTriggerLeave(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnTriggerEnter(T& x, A&&... a) {
        return x.OnTriggerEnter(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnContactPersist(T& x, A&&... a) {
        return x.OnContactPersist(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnContactEnd(T& x, A&&... a) {
        return x.OnContactEnd(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnContactBegin(T& x, A&&... a) {
        return x.OnContactBegin(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) LinearLock(T& x, A&&... a) {
        return x.LinearLock(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) AngularLock(T& x, A&&... a) {
        return x.AngularLock(std::forward<A>(a)...);
    }
    // The hooks are called without asking whether the component is live or destroyed; that is the
    // caller's check. Access is judged by the argument's static type, so an override that is
    // private in a derived class is reached through a reference to the base.
    template <class T, class... A>
    static decltype(auto) OnCreate(T& x, A&&... a) {
        return x.OnCreate(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnFirstFrame(T& x, A&&... a) {
        return x.OnFirstFrame(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnPhysicsStep(T& x, A&&... a) {
        return x.OnPhysicsStep(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnFrame(T& x, A&&... a) {
        return x.OnFrame(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnAfterFrame(T& x, A&&... a) {
        return x.OnAfterFrame(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnDestroy(T& x, A&&... a) {
        return x.OnDestroy(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnTransformParentChanged(T& x, A&&... a) {
        return x.OnTransformParentChanged(std::forward<A>(a)...);
    }
    template <class T, class... A>
    static decltype(auto) OnCopied(T& x, A&&... a) {
        return x.OnCopied(std::forward<A>(a)...);
    }
    // SceneObject::Attach takes a unique_ptr by value. The forwarding keeps a moved argument
    // movable, so ownership passes through here without a copy.
    template <class T, class... A>
    static decltype(auto) Attach(T& x, A&&... a) {
        return x.Attach(std::forward<A>(a)...);
    }
    // On a Transform the cost grows with the subtree, since each descendant is marked as changed.
    template <class T, class... A>
    static decltype(auto) Touch(T& x, A&&... a) {
        return x.Touch(std::forward<A>(a)...);
    }
};

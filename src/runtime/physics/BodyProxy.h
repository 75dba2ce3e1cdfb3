#pragma once
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Physics.h"

class ColliderProxy;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btRigidBody;

// The engine side of a Rigidbody while it is in the world: one engine body whose compound shape
// holds the solid colliders that move with it. A body with a single solid collider (a character,
// a carrier) uses that collider's shape directly, the engine body placed at the collider's pose:
// compound pairs cost a level of dispatch every step and allocate whenever they form, and bodies
// meet and part all the time. Triggers on a body are separate engine objects that take its pose
// before every step.
class BodyProxy {
public:
    // The engine objects and lists of a proxy that left the world, handed to the next one so that
    // a body entering allocates nothing; each is built afresh (or emptied) before use.
    struct Parts {
        Parts();  // out of line: the engine's types are incomplete here
        Parts(Parts&&) noexcept;
        ~Parts();
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<ColliderProxy*> solids;
        std::vector<ColliderProxy*> triggers;
    };

    BodyProxy(Rigidbody& owner, btDiscreteDynamicsWorld& world, Vec3 gravity, Parts parts = {});
    // Leaves the world; the velocity stays on the component.
    ~BodyProxy();
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;
    // Leaves the world now (as the destructor would); the proxy is then only good for its parts.
    void Leave();
    Parts ReleaseParts();

    Rigidbody& Owner() const { return *_owner; }
    btRigidBody& Body() const { return *_body; }
    // The pose of the component's object as the engine has it (the engine body may sit at its
    // single collider's pose instead).
    btTransform Pose() const;
    bool IsKinematic() const { return _kinematic; }
    ColliderProxy* SolidAt(int childIndex) const;
    // The layer bits of its solid colliders.
    uint64_t Layers() const;
    // Everything attached, solid colliders first.
    void CollectColliders(std::vector<ColliderProxy*>& out) const;

    void AddSolid(ColliderProxy& collider);
    void RemoveSolid(ColliderProxy& collider);
    void UpdateSolid(ColliderProxy& collider, bool resized);
    void AddTrigger(ColliderProxy& collider);
    void RemoveTrigger(ColliderProxy& collider);

    // Mass, gravity, kinematic flag and locks from the component.
    void ApplySettings(Vec3 gravity);

    // ---- the step, in this order
    void PushIfMoved();
    void MoveTriggers();
    void ApplyForces();
    void ApplyDrag(float step);
    void Pull();

private:
    bool Holds(const ColliderProxy& collider) const;
    void UpdateMass();
    void Configure(Vec3 gravity);
    // Picks the compound or the single collider's own shape, after the solids changed.
    void ChooseShape();
    // Brings the compound's child up to date before the compound is used again.
    void RefreshCompound();
    // Forms the body's pairs again when the layers its solids are on changed.
    void RefilterIfLayersChanged(uint64_t before);

    Rigidbody* _owner;
    btDiscreteDynamicsWorld& _world;
    bool _inWorld = false;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _body;
    std::vector<ColliderProxy*> _solids;  // index = child index in the compound shape
    std::vector<ColliderProxy*> _triggers;
    uint64_t _syncedVersion = 0;
    bool _kinematic = false;
    bool _triggersResting = false;  // put to rest with the sleeping body
    bool _direct = false;           // the body uses _solids[0]'s shape instead of the compound
    // Where the engine body sits in the object's frame: _solids[0]'s placement when direct. Its
    // inverse is kept beside it: every step asks for the object's pose.
    btTransform _offset = btTransform::getIdentity();
    btTransform _offsetInverse = btTransform::getIdentity();
    // While the body is direct its compound is not in use, and the child's placement there is
    // brought up to date only when the compound is needed again.
    bool _compoundStale = false;
};

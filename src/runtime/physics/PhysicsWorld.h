#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Physics.h"
#include "runtime/core/RuntimeSystem.h"
#include "runtime/physics/ContactTracker.h"
#include "runtime/physics/LayerTable.h"

class BodyProxy;
class ColliderProxy;
class btDiscreteDynamicsWorld;

// The physics of one host, on Bullet. Bodies and colliders enter it when their objects become
// active and leave it when they are deactivated or destroyed. Each physics step pushes the
// transforms that game code wrote, applies the pending forces, steps the engine by exactly one
// step, applies drag, pulls the simulated bodies back into their transforms and reports contacts.
class PhysicsWorld final : public RuntimeSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the running host, or null when none runs.
    static PhysicsWorld* Current();

    void OnPhysicsStep(float dt) override;
    // Spare proxies, with their engine objects, for the colliders of the readied copies.
    void OnCopiesReadied(const SceneObject& templateRoot, size_t count) override;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Size, centre or trigger flag changed.
    void ColliderChanged(Collider& collider);
    void TriggerChanged(Collider& collider);
    void LayerChanged(Collider& collider);

    // Layer-pair tables; pairs that a change separates end, pairs it joins begin afresh.
    void AddLayerTable(const CollisionLayers& table);
    void RemoveLayerTable(const CollisionLayers& table);
    const LayerTable& Layers() const { return _layers; }
    // The engine's own world, read by benchmarks that rebuild its state straight on the engine.
    const btDiscreteDynamicsWorld& EngineWorld() const { return World(); }

    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);

    size_t BodyCount() const { return _bodies.size(); }
    size_t ColliderCount() const { return _colliders.size(); }

private:
    struct Engine;

    btDiscreteDynamicsWorld& World() const;
    BodyProxy* FindBodyFor(const Collider& collider) const;
    void AdoptColliders(BodyProxy& body);
    void SyncColliders();
    void SyncBelow(const Transform& transform);
    void Reattach(ColliderProxy& proxy);
    // Pairs of every engine object are formed again under the current layer table.
    void RefilterAll();
    void FreeRetired();
    void WakeIfStatic(ColliderProxy& proxy);
    void SettleStatics();
    void ReadySpareColliders(const Collider& collider, size_t count);

    std::unique_ptr<Engine> _engine;
    std::vector<std::unique_ptr<BodyProxy>> _bodies;
    std::vector<std::unique_ptr<ColliderProxy>> _colliders;
    std::vector<std::unique_ptr<ColliderProxy>> _retired;  // spare once no pair can name them
    // Proxies that left the world, whose engine objects the next ones to enter take over.
    std::vector<std::unique_ptr<ColliderProxy>> _spareColliders;
    std::vector<std::unique_ptr<BodyProxy>> _spareBodies;
    size_t _spareColliderRoom = 0;              // the most spare colliders kept; copies made ready raise it
    std::vector<ColliderProxy*> _unattached;    // left by their body on their way out
    std::vector<ColliderProxy*> _awakeStatics;  // moved or added since the last step
    std::vector<ColliderProxy*> _leaving;       // scratch of RemoveBody
    LayerTable _layers;
    ContactTracker _contacts;
    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    uint64_t _step = 0;
    uint32_t _nextColliderId = 0;
};

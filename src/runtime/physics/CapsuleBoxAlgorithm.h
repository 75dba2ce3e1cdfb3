#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionDispatcher;
class btPersistentManifold;

// Contacts between a capsule and a box, worked out exactly instead of by the engine's general
// convex search: every character stands on a box floor, so this pair runs for each of them every
// step. The capsule's core segment is measured against the box; where it reaches inside, the
// shortest way out is taken. A capsule lying along a face touches it at both ends.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        bool swapped);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // Makes the dispatcher use this algorithm for capsule-box pairs in either order. The functions
    // must outlive the dispatcher's use of them.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& capsuleFirst, CreateFunc& boxFirst);

private:
    btPersistentManifold* _manifold = nullptr;
    bool _ownsManifold = false;
    bool _swapped;  // body 0 is the box
};

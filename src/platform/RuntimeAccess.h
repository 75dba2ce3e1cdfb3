#pragma once

// The runtime's one way into the platform's classes, and the only platform header that names
// anything of the runtime. The platform classes name RuntimeAccess as their one friend; the runtime
// defines it (runtime/core/RuntimeAccess.h) with small inline accessors. The engine-side state a platform
// object points at is opaque here: the platform names it by the handles below and never looks in.
struct RuntimeAccess;

class BodyProxy;
class ColliderProxy;
class AnimatorGraph;
// The engine's body of a rigidbody while it is in the physics world.
using PhysicsBodyHandle = BodyProxy;
// The engine's shape of a collider while it is in the physics world.
using PhysicsShapeHandle = ColliderProxy;
// A loaded animation state graph, shared by the animators that play it.
using AnimationGraph = AnimatorGraph;

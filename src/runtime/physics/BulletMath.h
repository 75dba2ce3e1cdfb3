#pragma once
#include "platform/Math.h"

class btVector3;
class btQuaternion;
class btTransform;

// Our space and Bullet's agree (y up, the same quaternion layout x, y, z, w and product), so the
// conversions only copy. Kept out of line so that no runtime header needs Bullet's.
namespace BulletMath {
btVector3 ToBullet(Vec3 v);
btQuaternion ToBullet(Quat q);
btTransform ToBullet(Vec3 position, Quat rotation);
Vec3 FromBullet(const btVector3& v);
Quat FromBullet(const btQuaternion& q);
}  // namespace BulletMath

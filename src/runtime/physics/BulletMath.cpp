/*
 * Copies vectors and quaternions between the runtime's types and Bullet's, component by component;
 * a pose becomes a btTransform, which takes the rotation before the position.
 */
#include "runtime/physics/BulletMath.h"

#include <LinearMath/btTransform.h>

btVector3 BulletMath::ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}

btQuaternion BulletMath::ToBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

btTransform BulletMath::ToBullet(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

Vec3 BulletMath::FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

Quat BulletMath::FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

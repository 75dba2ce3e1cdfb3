/*
 * Builds the matrices that place, view and project things, then multiplies and applies them. Each
 * builder starts from the identity that a default Mat4 holds and writes just the elements that may
 * differ from it. In a * b the matrix b acts first, which is why View can move by the eye and then
 * turn in one product.
 */
#include "app/render/Mat4.h"

#include <cmath>

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::Rotation(Quat q) {
    const Vec3 x = q * Vec3::Right(), y = q * Vec3::Up(), z = q * Vec3::Forward();
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    return r;
}

Mat4 Mat4::Placement(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r = Rotation(rotation);
    // Scaling the rotation's columns gives rotation * scale without a full product, so the scale
    // acts along the object's own axes.
    for (int row = 0; row < 3; ++row) {
        r.m[row] *= scale.x;
        r.m[4 + row] *= scale.y;
        r.m[8 + row] *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Mat4 Mat4::View(Vec3 eye, Quat rotation) {
    const Quat inv = rotation.Inverse();
    return Rotation(inv) * Translation(-1.0f * eye);
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * Deg2Rad * 0.5f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    // Copies view z into w for the perspective divide, which is why m[15] must lose its identity
    // 1. With near 1 and far 3, m[10] is 2 and m[14] is -3: z = 1 gives -1 / 1 and z = 3 gives 3 /
    // 3.
    r.m[11] = 1.0f;
    r.m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.m[15] = 0.0f;
    return r;
}

Mat4 Mat4::Ortho(float width, float height) {
    Mat4 r;
    r.m[0] = 2.0f / width;
    r.m[5] = 2.0f / height;
    r.m[10] = -1.0f;
    r.m[12] = -1.0f;
    r.m[13] = -1.0f;
    return r;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

// Leaves out the bottom row and does not divide by w, so it suits placements and views but not a
// perspective matrix.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformDirection(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

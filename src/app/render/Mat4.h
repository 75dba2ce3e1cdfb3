#pragma once
#include "platform/Math.h"

// A column-major 4x4 matrix, as GL takes it: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scaling(Vec3 s);
    static Mat4 Rotation(Quat q);
    // Translation * rotation * scale: how a transform places its object.
    static Mat4 Placement(Vec3 position, Quat rotation, Vec3 scale);
    // The inverse of a placement without scale (a camera's view).
    static Mat4 View(Vec3 eye, Quat rotation);
    // Left-handed perspective: view space looks along +z; depth maps near..far to -1..1.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Pixels with the origin at the lower-left corner.
    static Mat4 Ortho(float width, float height);

    Mat4 operator*(const Mat4& b) const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
};

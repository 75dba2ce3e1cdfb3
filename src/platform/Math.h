#pragma once

// Vectors, rotations, colours and boxes for the game and the runtime alike. Space is left-handed,
// y up, forward is +z; angles in this API are degrees because that is what the data uses.

#include <cmath>
#include <type_traits>

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

namespace MathInternal {
// One "near zero" for every vector rule, so a direction that normalises to zero is also
// one that look rotation, angles and equality treat as nothing.
constexpr float NearZeroSqr = 1e-10f;

// Euler angles are reported in [0, 360); fmod alone can hand back 360 after rounding.
inline float WrapDegrees(float deg) {
    float wrapped = std::fmod(deg, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

template <typename... T>
concept AnyFloatArithmetic = (std::is_arithmetic_v<T> && ...) && (std::is_floating_point_v<T> || ...);
}  // namespace MathInternal

namespace Mathf {
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Clamp(speed, 0, 1) would otherwise be ambiguous between the two overloads above; any call that
// mixes in a floating-point argument means the float clamp.
template <typename V, typename L, typename H>
requires MathInternal::AnyFloatArithmetic<V, L, H>
constexpr float Clamp(V v, L lo, H hi) {
    return Clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
}

constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

// std::lerp hits both ends exactly, so "lerped all the way" compares equal to the target.
constexpr float LerpUnclamped(float a, float b, float t) {
    return std::lerp(a, b, t);
}
constexpr float Lerp(float a, float b, float t) {
    return std::lerp(a, b, Clamp01(t));
}

// A degenerate range has no inside; 0 keeps callers from dividing by zero.
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

constexpr float SmoothStep(float from, float to, float t) {
    const float c = Clamp01(t);
    return std::lerp(from, to, c * c * (3.0f - 2.0f * c));
}

// Spelled out instead of std::nearbyint so the result never depends on the FPU rounding mode.
inline float RoundHalfEven(float v) {
    const float down = std::floor(v);
    const float frac = v - down;  // exact for floats
    if (frac < 0.5f) return down;
    if (frac > 0.5f) return down + 1.0f;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

// The whole part of v, held at the ends of the int range (NaN gives 0): a number that data set or
// play grew never overflows the conversion.
inline int TruncToInt(float v) {
    constexpr float BeyondInt = 2147483648.0f;  // 2^31, the first float above the largest int
    if (!(v == v)) return 0;
    if (v >= BeyondInt) return 2147483647;
    if (v <= -BeyondInt) return -2147483647 - 1;
    return static_cast<int>(v);
}

inline int RoundToInt(float v) {
    return TruncToInt(RoundHalfEven(v));
}

// Relative near big values, a few float steps near zero.
inline bool Approximately(float a, float b) {
    const float largest = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::fmax(1e-6f * largest, 1.1920929e-7f * 8.0f);
}

inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

// Zero counts as positive: a character standing still still faces somewhere.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// Result in [0, length]; the clamp absorbs rounding just below zero.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Shortest turn from a to b, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    const float delta = Repeat(b - a, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}
}  // namespace Mathf

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    inline Vec2 Normalized() const;

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static inline float Distance(Vec2 a, Vec2 b);
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        const float c = Mathf::Clamp01(t);
        return {std::lerp(a.x, b.x, c), std::lerp(a.y, b.y, c)};
    }

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 v) {
    return {-v.x, -v.y};
}
constexpr Vec2 operator*(Vec2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
constexpr Vec2 operator/(Vec2 v, float s) {
    return {v.x / s, v.y / s};
}
constexpr bool operator==(Vec2 a, Vec2 b) {
    return (a - b).SqrLength() < MathInternal::NearZeroSqr;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
    return !(a == b);
}

inline Vec2 Vec2::Normalized() const {
    const float sqr = SqrLength();
    return sqr < MathInternal::NearZeroSqr ? Zero() : *this / std::sqrt(sqr);
}
inline float Vec2::Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}

    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    inline Vec3 Normalized() const;

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual formula; in our left-handed space Cross(Right, Up) is Forward.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static inline float Distance(Vec3 a, Vec3 b);
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        const float c = Mathf::Clamp01(t);
        return {std::lerp(a.x, b.x, c), std::lerp(a.y, b.y, c), std::lerp(a.z, b.z, c)};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Bounces off walls: normal is expected to be unit length.
    static constexpr Vec3 Reflect(Vec3 inDir, Vec3 normal);
    // A near-zero onto/normal projects onto nothing, rather than dividing by zero.
    static constexpr Vec3 Project(Vec3 v, Vec3 onNormal);
    static constexpr Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
    static inline Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta);
    // Steering angle seen from above: positive turns from +z towards +x (clockwise).
    static inline float SignedAngleY(Vec3 from, Vec3 to);
    static inline float Angle(Vec3 a, Vec3 b);
    // The full 3D angle between the vectors (not their projections), negative where Cross(from, to)
    // points against `axis`; a cross product with no part along the axis counts as positive.
    // About Up this is the wander check's "angle signed by the cross product's y".
    static inline float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vec3 operator*(Vec3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr Vec3 operator/(Vec3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
constexpr bool operator==(Vec3 a, Vec3 b) {
    return (a - b).SqrLength() < MathInternal::NearZeroSqr;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
    return !(a == b);
}

inline Vec3 Vec3::Normalized() const {
    const float sqr = SqrLength();
    return sqr < MathInternal::NearZeroSqr ? Zero() : *this / std::sqrt(sqr);
}
inline float Vec3::Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
constexpr Vec3 Vec3::Reflect(Vec3 inDir, Vec3 normal) {
    return inDir - 2.0f * Dot(normal, inDir) * normal;
}
constexpr Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
    const float sqr = onNormal.SqrLength();
    return sqr < MathInternal::NearZeroSqr ? Zero() : onNormal * (Dot(v, onNormal) / sqr);
}
constexpr Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - Project(v, planeNormal);
}

inline Vec3 Vec3::MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    const Vec3 toTarget = target - cur;
    const float distance = toTarget.Length();
    // Arriving snaps exactly, so "reached" checks need no tolerance.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return cur + toTarget * (maxDelta / distance);
}

inline float Vec3::SignedAngleY(Vec3 from, Vec3 to) {
    const Vec2 a{from.x, from.z};
    const Vec2 b{to.x, to.z};
    if (a.SqrLength() < MathInternal::NearZeroSqr || b.SqrLength() < MathInternal::NearZeroSqr) return 0.0f;
    // atan2 of (cross, dot) keeps full precision near 0 and 180, where acos does not.
    return std::atan2(a.y * b.x - a.x * b.y, Vec2::Dot(a, b)) * Rad2Deg;
}

inline float Vec3::Angle(Vec3 a, Vec3 b) {
    if (a.SqrLength() < MathInternal::NearZeroSqr || b.SqrLength() < MathInternal::NearZeroSqr) return 0.0f;
    return std::atan2(Cross(a, b).Length(), Dot(a, b)) * Rad2Deg;
}

inline float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    // Hamilton product: (a * b) applies b first, then a, like nested transforms.
    constexpr Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        // v + 2w(u x v) + 2u x (u x v): two cross products instead of a full q v q*.
        const Vec3 u{x, y, z};
        const Vec3 t = 2.0f * Vec3::Cross(u, v);
        return v + w * t + Vec3::Cross(u, t);
    }

    inline Quat Inverse() const;
    inline Quat Normalized() const;
    inline Vec3 EulerAngles() const;

    static inline Quat Euler(float xDeg, float yDeg, float zDeg);
    static inline Quat AngleAxis(float deg, Vec3 axis);
    static inline Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static inline Quat Slerp(Quat a, Quat b, float t);
    static inline float Angle(Quat a, Quat b);
    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    Vec3 Forward() const { return *this * Vec3::Forward(); }
};

// q and -q turn things the same way, so compare |dot|; loose enough to absorb float drift.
inline bool Approximately(Quat a, Quat b) {
    return 1.0f - std::fabs(Quat::Dot(a, b)) < 1e-5f;
}

inline Quat Quat::Inverse() const {
    const float sqr = Dot(*this, *this);
    if (sqr < MathInternal::NearZeroSqr) return Identity();
    return {-x / sqr, -y / sqr, -z / sqr, w / sqr};
}

// A zero quaternion is no rotation at all; Identity is the harmless reading of it.
inline Quat Quat::Normalized() const {
    const float sqr = Dot(*this, *this);
    if (sqr < MathInternal::NearZeroSqr) return Identity();
    const float inv = 1.0f / std::sqrt(sqr);
    return {x * inv, y * inv, z * inv, w * inv};
}

inline Quat Quat::AngleAxis(float deg, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    if (n == Vec3::Zero()) return Identity();
    const float half = deg * Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Roll first, then pitch, then yaw: yaw stays about world up, which is how characters turn.
inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

inline Vec3 Quat::EulerAngles() const {
    // Rotation matrix entries needed for R = Ry * Rx * Rz; m12 = -sin(pitch).
    const float m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    const float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const float m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    const float cosPitch = std::hypot(m02, m22);
    const float pitch = std::atan2(-m12, cosPitch);
    float yaw = 0.0f, roll = 0.0f;
    // Near +-90 pitch, yaw and roll turn about the same axis; put all of it into yaw.
    if (cosPitch > 5e-4f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
    }
    return {MathInternal::WrapDegrees(pitch * Rad2Deg), MathInternal::WrapDegrees(yaw * Rad2Deg),
            MathInternal::WrapDegrees(roll * Rad2Deg)};
}

namespace MathInternal {
// Rotation whose columns are the images of +x, +y, +z (an orthonormal, left-handed basis).
inline Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    const float trace = r.x + u.y + f.z;
    Quat q;
    // Pick the largest diagonal term to divide by, so no branch loses precision.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

// Shortest-arc turn of +z onto the unit vector dir.
inline Quat ForwardTo(Vec3 dir) {
    const Vec3 from = Vec3::Forward();
    const float d = Vec3::Dot(from, dir);
    // Straight back has no unique shortest arc; turning about up keeps the object upright.
    if (d < -1.0f + 1e-6f) return {0, 1, 0, 0};
    const Vec3 c = Vec3::Cross(from, dir);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}
}  // namespace MathInternal

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    // A zero direction (a character standing still) keeps no facing to look along.
    if (f == Vec3::Zero()) return Identity();
    const Vec3 right = Vec3::Cross(up.Normalized(), f);
    // Looking along up (a camera straight down) leaves roll open: take the shortest turn from +z,
    // which for straight down puts the object's up along world +z, screen-up in the level view.
    if (right.SqrLength() < MathInternal::NearZeroSqr) return MathInternal::ForwardTo(f);
    const Vec3 r = right.Normalized();
    return MathInternal::FromBasis(r, Vec3::Cross(f, r), f);
}

inline Quat Quat::Slerp(Quat a, Quat b, float t) {
    const float c = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Go the short way round: -b is the same rotation as b.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - c, wb = c;
    // Nearly equal rotations make sin(theta) vanish; linear blending is exact enough there.
    if (d < 0.9995f) {
        const float theta = std::acos(d);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - c) * theta) / sinTheta;
        wb = std::sin(c * theta) / sinTheta;
    }
    return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .Normalized();
}

inline float Quat::Angle(Quat a, Quat b) {
    // Angle of the relative rotation via atan2, accurate for tiny angles where acos(dot) is not.
    const Quat rel = a.Inverse() * b;
    const float axisLength = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    return 2.0f * std::atan2(axisLength, std::fabs(rel.w)) * Rad2Deg;
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Rgba() = default;
    constexpr Rgba(float rIn, float gIn, float bIn, float aIn = 1) : r(rIn), g(gIn), b(bIn), a(aIn) {}

    // Over-bright and negative values are legal (flashes, additive tints), so only t is clamped.
    static constexpr Rgba Lerp(Rgba from, Rgba to, float t) {
        const float c = Mathf::Clamp01(t);
        return {std::lerp(from.r, to.r, c), std::lerp(from.g, to.g, c), std::lerp(from.b, to.b, c),
                std::lerp(from.a, to.a, c)};
    }

    static constexpr Rgba White() { return {1, 1, 1, 1}; }
    static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
};

constexpr bool operator==(Rgba p, Rgba q) {
    const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
    return dr * dr + dg * dg + db * db + da * da < MathInternal::NearZeroSqr;
}
constexpr bool operator!=(Rgba p, Rgba q) {
    return !(p == q);
}

// Four floats, for shader parameters such as a hit position with a spare w.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float xIn, float yIn, float zIn, float wIn) : x(xIn), y(yIn), z(zIn), w(wIn) {}
    constexpr Vec4(Vec3 v, float wIn) : x(v.x), y(v.y), z(v.z), w(wIn) {}

    constexpr Vec3 Xyz() const { return {x, y, z}; }
};

constexpr bool operator==(Vec4 p, Vec4 q) {
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z, dw = p.w - q.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < MathInternal::NearZeroSqr;
}
constexpr bool operator!=(Vec4 p, Vec4 q) {
    return !(p == q);
}

// Axis-aligned box, kept as centre and half sizes like collider bounds.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2.0f; }

    // Boundary counts as inside, so a point resting on a face is contained.
    constexpr bool Contains(Vec3 p) const {
        const Vec3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    constexpr Vec3 ClosestPoint(Vec3 p) const {
        const Vec3 mn = Min(), mx = Max();
        return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
    }
    constexpr void Encapsulate(Vec3 p) {
        const Vec3 mn = Min(), mx = Max();
        *this = FromMinMax({p.x < mn.x ? p.x : mn.x, p.y < mn.y ? p.y : mn.y, p.z < mn.z ? p.z : mn.z},
                           {p.x > mx.x ? p.x : mx.x, p.y > mx.y ? p.y : mx.y, p.z > mx.z ? p.z : mx.z});
    }
    static constexpr Bounds FromMinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

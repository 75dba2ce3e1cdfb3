#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Math.h"

// Colour helpers of the looks. Every colour the app draws goes through Clamped: game code may
// hand over channels outside 0..1 (a floating text fades towards 255), and a drawn channel never is.
namespace Palette {

inline Rgba Clamped(Rgba c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return Rgba::Lerp(a, b, t);
}

// Towards white (amount > 0) or black (amount < 0), alpha kept.
inline Rgba Shade(Rgba c, float amount) {
    const Rgba target = amount > 0 ? Rgba(1, 1, 1, c.a) : Rgba(0, 0, 0, c.a);
    return Rgba::Lerp(c, target, std::fabs(amount));
}

inline Rgba Multiply(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

inline float Luminance(Rgba c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Turns the hue by `turns` of a full circle (Rodrigues rotation about the grey axis).
inline Rgba HueTurn(Rgba c, float turns) {
    const float a = turns * 2.0f * Pi;
    const float cs = std::cos(a), sn = std::sin(a), k = (1.0f - cs) / 3.0f, s = sn / std::sqrt(3.0f);
    return {c.r * (cs + k) + c.g * (k - s) + c.b * (k + s), c.r * (k + s) + c.g * (cs + k) + c.b * (k - s),
            c.r * (k - s) + c.g * (k + s) + c.b * (cs + k), c.a};
}

inline Rgba Rgb(int hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

}  // namespace Palette

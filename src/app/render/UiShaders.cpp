/*
 * Keeps the UI's GLSL as text and makes the source of one kind of quad from it. ForKind puts a
 * KIND define before a body, and the preprocessor leaves only what that kind needs. The vertex and
 * the fragment body of a program have to get the same number, or their in and out variables do not
 * match.
 */
#include "app/render/UiShaders.h"

namespace UiShaders {

// For kind 2 the source opens with "#define KIND 2". The line break is needed, as a directive runs
// to the end of its line, and the define must stand before the body's first #if.
std::string ForKind(const char* body, int kind) {
    return "#define KIND " + std::to_string(kind) + "\n" + body;
}

// KIND as UiBatch::Kind: 0 a glyph, then rect, rounded rect, circle, ring, triangle, arrow, star.
const char* const Vertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aInfo;
layout(location = 5) in float aMethod;
uniform mat4 uProjection;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vInfo;
#if KIND == 0
flat out vec4 vOutline;
#else
flat out float vMethod;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
    vInfo = aInfo;
#if KIND == 0
    vOutline = aOutline;
#else
    vMethod = aMethod;
#endif
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

const char* const Fragment = R"(in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vInfo;
#if KIND == 0
flat in vec4 vOutline;
uniform sampler2D uAtlas;
#else
flat in float vMethod;
#endif
out vec4 fragColor;

#if KIND == 1 || KIND == 2 || KIND == 6
float Box(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
#endif

#if KIND == 5 || KIND == 6
float Triangle(vec2 p, vec2 hs) {
    vec2 n = normalize(vec2(2.0 * hs.y, hs.x));
    return max(dot(vec2(abs(p.x), p.y - hs.y), n), -hs.y - p.y);
}
#endif

#if KIND == 7
float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
#endif

#if KIND != 0
// The signed distance in pixels from the shape's edge, negative inside.
float Shape(vec2 p, vec2 hs) {
    float m = min(hs.x, hs.y);
#if KIND == 2
    float r = min(m * 0.6, 26.0);
    return Box(p, hs - vec2(r)) - r;
#elif KIND == 3
    return (length(p / hs) - 1.0) * m;
#elif KIND == 4
    float t = m * 0.2;
    return abs((length(p / hs) - 1.0) * m + t) - t;
#elif KIND == 5
    return Triangle(p, hs);
#elif KIND == 6
    float head = Triangle(p - vec2(0.0, hs.y * 0.5), vec2(hs.x, hs.y * 0.5));
    float shaft = Box(p + vec2(0.0, hs.y * 0.45), vec2(hs.x * 0.32, hs.y * 0.55));
    return min(head, shaft);
#elif KIND == 7
    return Star(p, m, 0.45);
#else
    return Box(p, hs);
#endif
}

bool Filled(vec2 uv, vec2 p) {
    float amount = vInfo.w;
    if (amount >= 1.0) return true;
    if (vMethod < 0.5) return uv.x <= amount;
    if (vMethod < 1.5) return uv.y <= amount;
    float a = atan(p.x, p.y);
    if (a < 0.0) a += 6.28318530718;
    return a / 6.28318530718 <= amount;
}
#endif

void main() {
#if KIND == 0
    float s = texture(uAtlas, vUv).r;
    float soft = vInfo.y;
    float fill = smoothstep(0.5 - soft, 0.5 + soft, s);
    float edge = smoothstep(0.5 - vInfo.z - soft, 0.5 - vInfo.z + soft, s) * step(0.0001, vInfo.z);
    float a = fill * vColor.a + (1.0 - fill) * edge * vOutline.a;
    vec3 rgb = mix(vOutline.rgb, vColor.rgb, fill);
    fragColor = vec4(rgb, a);
#else
    vec2 size = vInfo.yz;
    vec2 p = (vUv - 0.5) * size;
    float d = Shape(p, size * 0.5);
    float a = clamp(0.5 - d, 0.0, 1.0);
    if (!Filled(vUv, p)) a = 0.0;
    fragColor = vec4(vColor.rgb, vColor.a * a);
#endif
}
)";

}  // namespace UiShaders

/*
 * Holds the GLSL text of the world pass as strings and puts together the surface source for one
 * style. The surface vertex stage turns each instance's matrix, colours and parameters into light,
 * shine and pattern inputs, and the fragment stage mixes them by the branch its STYLE picks. Both
 * stages declare their shared values under the same HAS_ switches, so a program needs its two
 * halves made with the same style number. A style that reads a new value needs its switch widened,
 * which changes both sides at once. The particle shaders stand apart: they have no styles and no
 * light.
 */
#include "app/render/WorldShaders.h"

#include <string>

namespace WorldShaders {

// Each style passes on only what its pixels read: software GL pays for every value it carries
// across a triangle.
const char* const StyleInputs = R"(
#define HAS_WORLD (STYLE == 2)
#define HAS_UV (STYLE == 2 || STYLE == 5)
#define HAS_LIGHT (STYLE == 0 || STYLE == 2)
#define HAS_SHINE (STYLE == 0 || STYLE == 2 || STYLE == 4)
#define HAS_PATTERN (STYLE == 2)
#define HAS_HIT (STYLE == 2)
#define HAS_CHECKS (STYLE == 1)
)";

// Puts the STYLE number and the HAS_ switches ahead of the body, since the body's #if lines are
// settled by them. With style 5 only HAS_UV holds, so vUv and vColor are all that pass between the
// stages. A number outside 0 to 5 takes the fragment's last #else, which reads vLight and vShine;
// no switch declares these for it, so the shader would not compile.
std::string ForStyle(const char* body, int style) {
    // GLSL takes a #version line only ahead of everything but blanks and comments, so one has to
    // be put before this result, not inside the body.
    return "#define STYLE " + std::to_string(style) + "\n" + StyleInputs + body;
}

// Light is worked out per vertex (software GL pays per pixel, and the shapes are smooth enough);
// the pixels only add patterns and flashes.
const char* const SurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColor2;
layout(location = 9) in vec4 iColor3;
layout(location = 10) in vec4 iParams;
layout(location = 11) in vec4 iHit;
layout(location = 12) in float iStyle;
uniform mat4 uViewProj;
uniform vec3 uEye;
#if HAS_WORLD
out vec3 vWorld;
#endif
#if HAS_UV
out vec2 vUv;
#endif
#if HAS_LIGHT
out vec3 vLight;
#endif
#if HAS_SHINE
out float vShine;
#endif
flat out vec4 vColor;
#if HAS_PATTERN
flat out vec4 vColor2;
flat out vec4 vParams;
#endif
#if HAS_HIT
flat out vec4 vColor3;
flat out vec4 vHit;
#endif
#if HAS_CHECKS
// A floor is flat faces: one light for each, put on its two colours here. Its pixels only pick a
// colour by the cell they are in.
out vec2 vCell;
flat out vec3 vCheckA;
flat out vec3 vCheckB;
#endif

const vec3 ToLight = normalize(vec3(-0.45, 1.0, -0.55));

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
#if HAS_WORLD
    vWorld = w.xyz;
#endif
    // For a rotation times a scale the inverse transpose is the matrix over the squared scale.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
    vec3 v = normalize(uEye - w.xyz);
#if STYLE == 1
    if (dot(n, v) < 0.0) n = -n;
#endif
    float diffuse = max(dot(n, ToLight), 0.0);
    float hemi = 0.5 + 0.5 * n.y;
    vec3 light = mix(vec3(0.45, 0.42, 0.52), vec3(0.68, 0.7, 0.76), hemi) + vec3(0.6 * diffuse);
#if HAS_LIGHT
    vLight = light;
#endif
#if HAS_CHECKS
    vCell = aUv * iParams.xy * 2.0;
    vCheckA = iColor.rgb * (1.0 - iParams.z) * light;
    vCheckB = iColor2.rgb * (1.0 - iParams.z) * light;
#endif
    float facing = max(dot(n, v), 0.0);
    float rim = pow(1.0 - facing, 3.0) * 0.22;
    float highlight = pow(max(dot(n, normalize(ToLight + v)), 0.0), 32.0) * 0.3;
#if STYLE == 4
    vShine = pow(1.0 - facing, 1.5);
#elif HAS_SHINE
    vShine = rim + highlight;
#endif
#if HAS_UV
    vUv = aUv;
#endif
    vColor = iColor;
#if HAS_PATTERN
    vColor2 = iColor2;
    vParams = iParams;
#endif
#if HAS_HIT
    vColor3 = iColor3;
    vHit = iHit;
#endif
    gl_Position = uViewProj * w;
}
)";

// Styles: 0 lit, 1 floor, 2 wall, 3 unlit, 4 glow, 5 blob shadow.
const char* const SurfaceFragment = R"(
#if HAS_WORLD
in vec3 vWorld;
#endif
#if HAS_UV
in vec2 vUv;
#endif
#if HAS_LIGHT
in vec3 vLight;
#endif
#if HAS_SHINE
in float vShine;
#endif
flat in vec4 vColor;
#if HAS_PATTERN
flat in vec4 vColor2;
flat in vec4 vParams;
#endif
#if HAS_HIT
flat in vec4 vColor3;
flat in vec4 vHit;
#endif
#if HAS_CHECKS
in vec2 vCell;
flat in vec3 vCheckA;
flat in vec3 vCheckB;
#endif
out vec4 fragColor;

#if STYLE == 1
vec4 Floor() {
    vec2 cell = floor(vCell);
    return vec4(mod(cell.x + cell.y, 2.0) < 1.0 ? vCheckA : vCheckB, 1.0);
}
#endif

#if STYLE == 2
vec4 Wall() {
    vec2 p = fract(vUv * vParams.xy) - 0.5;
    vec2 q = abs(p) - vec2(0.38);
    float panel = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.06;
    vec4 base = panel < 0.0 ? vColor : vColor2;
    vec3 lit = base.rgb * vLight + vShine;
    if (vParams.z <= 0.0) return vec4(lit, base.a);
    float d = distance(vWorld, vHit.xyz);
    float flash = vParams.z * (1.0 - smoothstep(0.0, vHit.w, d));
    float ring = vParams.z * (1.0 - smoothstep(0.0, 0.18, abs(d - vHit.w * (1.15 - 0.5 * vParams.z))));
    lit = mix(lit, vColor3.rgb, clamp(flash * 0.85 + ring * 0.6, 0.0, 1.0));
    return vec4(lit, max(base.a, clamp(flash + ring, 0.0, 1.0) * 0.8));
}
#endif

// One program per style: software GL runs every branch of a shader for every pixel.
void main() {
#if STYLE == 1
    fragColor = Floor();
#elif STYLE == 2
    fragColor = Wall();
#elif STYLE == 3
    fragColor = vColor;
#elif STYLE == 4
    fragColor = vec4(vColor.rgb, vColor.a * vShine);
#elif STYLE == 5
    float r = length(vUv - 0.5) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
#else
    fragColor = vec4(vColor.rgb * vLight + vShine, vColor.a);
#endif
}
)";

// Applies no model matrix: aPos has to be in world space already, with each corner placed before
// upload. Locations 1 and 2 hold the uv and the colour here, where the surface shader has the
// normal and the uv, so the two need different vertex layouts. The colour is not flat and blends
// between corners that differ.
const char* const ParticleVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Cuts a round, soft dot out of the quad: r is 0 at the centre, 1 at the middle of an edge and
// about 1.41 in a corner. Alpha stays whole up to 0.55 and is gone from 1.0 on, so the corners
// vanish; at r = 0.775 it is half. The colour is 1.25 times as bright at the centre and falls to
// its own value at r = 1. It is not multiplied by alpha, so the fade shows only with blending that
// weighs by source alpha.
const char* const ParticleFragment = R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv - 0.5) * 2.0;
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    fragColor = vec4(vColor.rgb * (1.0 + 0.25 * (1.0 - r)), vColor.a * a);
}
)";

}  // namespace WorldShaders

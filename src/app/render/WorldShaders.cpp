#include "app/render/WorldShaders.h"

namespace WorldShaders {

// Light is worked out per vertex (software GL pays per pixel, and the shapes are smooth enough);
// the pixels only add patterns and flashes.
const char* const SurfaceVertex = R"(#version 330 core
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
out vec3 vWorld;
out vec2 vUv;
out vec3 vLight;
out float vShine;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vColor3;
flat out vec4 vParams;
flat out vec4 vHit;
flat out int vStyle;

const vec3 kToLight = normalize(vec3(-0.45, 1.0, -0.55));

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // For a rotation times a scale the inverse transpose is the matrix over the squared scale.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
    vec3 v = normalize(uEye - w.xyz);
    if (dot(n, v) < 0.0 && iStyle > 0.5 && iStyle < 1.5) n = -n;
    float diffuse = max(dot(n, kToLight), 0.0);
    float hemi = 0.5 + 0.5 * n.y;
    vLight = mix(vec3(0.45, 0.42, 0.52), vec3(0.68, 0.7, 0.76), hemi) + vec3(0.6 * diffuse);
    float facing = max(dot(n, v), 0.0);
    float rim = pow(1.0 - facing, 3.0) * 0.22;
    float spec = pow(max(dot(n, normalize(kToLight + v)), 0.0), 32.0) * 0.3;
    int style = int(iStyle + 0.5);
    vShine = style == 4 ? pow(1.0 - facing, 1.5) : (style == 1 ? 0.0 : rim + spec);
    vUv = aUv;
    vColor = iColor;
    vColor2 = iColor2;
    vColor3 = iColor3;
    vParams = iParams;
    vHit = iHit;
    vStyle = style;
    gl_Position = uViewProj * w;
}
)";

// Styles: 0 lit, 1 floor, 2 wall, 3 unlit, 4 glow, 5 blob shadow.
const char* const SurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec3 vLight;
in float vShine;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vColor3;
flat in vec4 vParams;
flat in vec4 vHit;
flat in int vStyle;
out vec4 fragColor;

vec4 Floor() {
    vec2 cell = floor(vUv * vParams.xy * 2.0);
    vec3 base = mod(cell.x + cell.y, 2.0) < 1.0 ? vColor.rgb : vColor2.rgb;
    return vec4(base * (1.0 - vParams.z) * vLight, 1.0);
}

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

void main() {
    if (vStyle == 1) {
        fragColor = Floor();
    } else if (vStyle == 2) {
        fragColor = Wall();
    } else if (vStyle == 3) {
        fragColor = vColor;
    } else if (vStyle == 4) {
        fragColor = vec4(vColor.rgb, vColor.a * vShine);
    } else if (vStyle == 5) {
        float r = length(vUv - 0.5) * 2.0;
        fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
    } else {
        fragColor = vec4(vColor.rgb * vLight + vShine, vColor.a);
    }
}
)";

const char* const ParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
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

const char* const ParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv - 0.5) * 2.0;
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    fragColor = vec4(vColor.rgb * (1.0 + 0.25 * (1.0 - r)), vColor.a * a);
}
)";

}  // namespace WorldShaders

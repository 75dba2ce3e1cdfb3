#include "app/render/WorldShaders.h"

namespace WorldShaders {

const char* const SurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = normalize(transpose(inverse(mat3(uModel))) * aNormal);
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// Styles: 0 lit, 1 floor, 2 wall, 3 unlit, 4 glow, 5 blob shadow.
const char* const SurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform int uStyle;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uColor3;
uniform vec4 uParams;
uniform vec4 uHit;
uniform vec3 uEye;
out vec4 fragColor;

const vec3 kToLight = normalize(vec3(-0.45, 1.0, -0.55));

vec3 Shade(vec3 base, vec3 n, float shine) {
    vec3 v = normalize(uEye - vWorld);
    float diffuse = max(dot(n, kToLight), 0.0);
    float hemi = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(vec3(0.45, 0.42, 0.52), vec3(0.68, 0.7, 0.76), hemi);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
    float spec = pow(max(dot(n, normalize(kToLight + v)), 0.0), 48.0) * shine;
    return base * (ambient + 0.6 * diffuse) + vec3(rim + spec);
}

vec4 Floor(vec3 n) {
    vec2 cells = vUv * uParams.xy * 4.0;
    vec2 cell = floor(cells);
    vec3 base = mod(cell.x + cell.y, 2.0) < 1.0 ? uColor.rgb : uColor2.rgb;
    vec2 f = abs(fract(cells) - 0.5);
    float seam = smoothstep(0.47, 0.5, max(f.x, f.y));
    base *= 1.0 - 0.12 * seam;
    base *= 1.0 - uParams.z;
    return vec4(Shade(base, n, 0.05), 1.0);
}

vec4 Wall(vec3 n) {
    vec2 p = fract(vUv * uParams.xy) - 0.5;
    vec2 q = abs(p) - vec2(0.38);
    float panel = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.06;
    float inside = 1.0 - smoothstep(-0.01, 0.01, panel);
    vec4 base = mix(uColor2, uColor, inside);
    base.rgb *= 1.0 + 0.12 * (0.5 - p.y) * inside;
    vec3 lit = Shade(base.rgb, n, 0.3);
    float d = distance(vWorld, uHit.xyz);
    float flash = uParams.z * (1.0 - smoothstep(0.0, uHit.w, d));
    float ring = uParams.z * (1.0 - smoothstep(0.0, 0.18, abs(d - uHit.w * (1.15 - 0.5 * uParams.z))));
    lit = mix(lit, uColor3.rgb, clamp(flash * 0.85 + ring * 0.6, 0.0, 1.0));
    return vec4(lit, max(base.a, clamp(flash + ring, 0.0, 1.0) * 0.8));
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uStyle == 1) {
        fragColor = Floor(n);
    } else if (uStyle == 2) {
        fragColor = Wall(n);
    } else if (uStyle == 3) {
        fragColor = uColor;
    } else if (uStyle == 4) {
        vec3 v = normalize(uEye - vWorld);
        float edge = pow(1.0 - abs(dot(n, v)), 1.5);
        fragColor = vec4(uColor.rgb, uColor.a * edge);
    } else if (uStyle == 5) {
        float r = length(vUv - 0.5) * 2.0;
        fragColor = vec4(uColor.rgb, uColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
    } else {
        fragColor = vec4(Shade(uColor.rgb, n, 0.35), uColor.a);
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

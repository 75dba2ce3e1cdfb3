#pragma once
#include "app/render/Mat4.h"
#include "app/render/MeshLibrary.h"

class Material;
class Renderer;

// What every look reads: the renderer, its material, where its object stands and the clock.
struct LookInput {
    const Renderer& renderer;
    const Material& material;
    MeshKind mesh;
    Mat4 model;     // the object's world placement, scale included
    Vec3 position;  // world
    Quat rotation;  // world
    Vec3 scale;     // world (lossy)
    float time;     // seconds of game time, for idle motion
};

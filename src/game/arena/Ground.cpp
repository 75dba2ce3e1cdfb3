/*
 * Derives the floor material's repeat counts from its parent's scale and writes them into the
 * material. The first frame and every later change of material go through the same rescale.
 */
#include "game/arena/Ground.h"

#include "game/arena/MaterialTiling.h"
#include "platform/Registry.h"

void Ground::Describe(TypeBuilder<Ground>& type) {
    type.Field("_meshRenderer", &Ground::_meshRenderer)
        .Required()
        .Field("_materialScaleFactor", &Ground::_materialScaleFactor)
        .Validate([](const Ground& ground, ValidationReport& report) {
            // The negated test also refuses a NaN, which `<= 0` would let through.
            if (!(ground._materialScaleFactor > 0.0f))
                report.Error("_materialScaleFactor", "must be above 0 (the floor's size is divided by it)");
        });
}

void Ground::OnFirstFrame() {
    RescaleMaterial();
}

void Ground::SetMaterial(MaterialPtr material) {
    if (Renderer* renderer = _meshRenderer.Get()) renderer->SetSharedMaterial(std::move(material));
    // The counts are stored in the material, so a new one needs them written again.
    RescaleMaterial();
}

// The tiling follows the size of the floor's parent, which is what designers scale.
void Ground::RescaleMaterial() {
    Renderer* renderer = _meshRenderer.Get();
    if (!renderer || renderer->MaterialCount() == 0) return;
    const Transform* parent = GetTransform().Parent();
    const Vec3 s = parent ? parent->LocalScale() : Vec3::One();
    const MaterialPtr mat = renderer->Material(0);
    // With a factor of 11, a parent scaled 40 along x gives 3 repeats (3.63 cut).
    mat->SetInt(ShaderParam_ScaleX, MaterialTiling::Count(s.x, _materialScaleFactor));
    mat->SetInt(ShaderParam_ScaleY, MaterialTiling::Count(s.z, _materialScaleFactor));
}

REGISTER_COMPONENT(Ground);

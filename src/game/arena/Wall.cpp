/*
 * Sizes the wall's pattern from its scale and turns characters back when they hit it. Contacts
 * arrive through the ObjectCollision relay subscribed to at creation, while the tiling is written
 * on the first frame and again after each change of material.
 */
#include "game/arena/Wall.h"

#include "game/arena/MaterialTiling.h"
#include "game/characters/Character.h"
#include "game/foundation/ObjectCollision.h"
#include "platform/Registry.h"

void Wall::Describe(TypeBuilder<Wall>& type) {
    type.Field("_objectCollision", &Wall::_objectCollision)
        .Field("_meshRenderer", &Wall::_meshRenderer)
        .Field("_doRescaleMaterial", &Wall::_doRescaleMaterial)
        .Field("_materialScaleFactor", &Wall::_materialScaleFactor)
        .Validate([](const Wall& wall, ValidationReport& report) {
            if (!(wall._materialScaleFactor > 0.0f))
                report.Error("_materialScaleFactor", "must be above 0 (the wall's size is divided by it)");
        })
        .Field("_doWallBounce", &Wall::_doWallBounce);
}

void Wall::OnCreate() {
    // The relay is optional; without one OnCharEnter is never subscribed and the wall bounces
    // nobody.
    if (ObjectCollision* relay = _objectCollision.Get())
        relay->Event_ObjectEnter.Subscribe(this, &Wall::OnCharEnter);
}

void Wall::OnFirstFrame() {
    RescaleMaterial();
}

void Wall::SetMaterial(MaterialPtr material) {
    if (Renderer* renderer = _meshRenderer.Get()) renderer->SetSharedMaterial(std::move(material));
    RescaleMaterial();
}

// The pattern's width follows the wall's parent (the side it closes), its height the wall itself.
void Wall::RescaleMaterial() {
    // With the flag off, SetMaterial still swaps the material but leaves its pattern sizes as they
    // came.
    if (!_doRescaleMaterial) return;
    Renderer* renderer = _meshRenderer.Get();
    if (!renderer || renderer->MaterialCount() == 0) return;
    const Transform* parent = GetTransform().Parent();
    const float width = parent ? parent->LocalScale().x : 1.0f;
    const float height = GetTransform().LocalScale().y;
    const MaterialPtr mat = renderer->Material(0);
    mat->SetInt(ShaderParam_PatternSizeX, MaterialTiling::Count(width, _materialScaleFactor));
    mat->SetInt(ShaderParam_PatternSizeY, MaterialTiling::Count(height, _materialScaleFactor));
}

// A character running in is sent back along its own movement mirrored in the wall.
void Wall::OnCharEnter(const ContactReport& record) {
    // At least one contact point is needed, because the normal is read from point 0.
    if (!_doWallBounce || !record.other || record.pointCount < 1) return;
    Character* character = record.other->GetComponent<Character>();
    if (!character) return;
    const Vec3 v = character->PreviousMoveDir();
    const Vec3 n = record.Point(0).normal;
    // Mirrors v in the plane of n, assuming a unit normal: v (0.6, 0, 0.8) against n (-1, 0, 0)
    // has dot -0.6 and becomes (-0.6, 0, 0.8). The sign of n makes no difference.
    character->DoWallBounce(v - n * (2.0f * Vec3::Dot(v, n)));
}

REGISTER_COMPONENT(Wall);

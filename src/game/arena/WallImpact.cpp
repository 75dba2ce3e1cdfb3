/*
 * Runs a countdown that each contact refills and each frame lowers, passing it to the wall's
 * material with the place of the hit. The material is fetched once, on the first frame, and later
 * steps write to that one.
 */
#include "game/arena/WallImpact.h"

#include <algorithm>

#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void WallImpact::Describe(TypeBuilder<WallImpact>& type) {
    type.Field("hitTimeLength", &WallImpact::hitTimeLength)
        .Field("hitEffectTime", &WallImpact::hitEffectTime)
        .Field("bottomWallTransparency", &WallImpact::bottomWallTransparency)
        .Field("bottomWall", &WallImpact::bottomWall);
}

void WallImpact::OnFirstFrame() {
    if (Renderer* renderer = GetComponent<Renderer>(); renderer && renderer->MaterialCount() > 0)
        mat = renderer->Material(0);
    if (mat && bottomWall) mat->SetFloat(ShaderParam_Opacity, bottomWallTransparency);
}

void WallImpact::OnFrame() {
    if (!(hitTime > 0.0f)) return;
    // With the defaults, 500 falling by 1000 a second fades in half a second. Stopping at exactly
    // 0 gets that 0 written once before the check above ends the updates.
    hitTime = std::max(hitTime - Time::DeltaTime() * hitEffectTime, 0.0f);
    if (mat) mat->SetFloat(ShaderParam_HitTime, hitTime);
}

// Anything that touches the wall lights it, from the first step of the contact on: most bounces
// touch for a single step.
void WallImpact::OnContactBegin(const ContactReport& record) {
    ShowHit(record);
}

void WallImpact::OnContactPersist(const ContactReport& record) {
    ShowHit(record);
}

void WallImpact::ShowHit(const ContactReport& record) {
    for (int i = 0; i < record.pointCount; ++i) {
        // The shader gets one position in the wall's local space, so with several contact points
        // the last one wins.
        const Vec3 local = GetTransform().InverseTransformPoint(record.Point(i).point);
        hitTime = hitTimeLength;
        if (!mat) continue;
        mat->SetVector(ShaderParam_HitPosition, Vec4{local.x, local.y, local.z, 0.0f});
        mat->SetFloat(ShaderParam_HitTime, hitTime);
    }
}

REGISTER_COMPONENT(WallImpact);

#pragma once
#include "platform/Rendering.h"

struct ContactReport;

// The flash of a wall where something touches it: held while the contact lasts, fading after it.
// One wall of an arena can also be the see-through wall (the one between the camera and the play).
class WallImpact final : public Component {
public:
    static void Describe(TypeBuilder<WallImpact>& type);

    static constexpr const char* ShaderParam_Opacity = "_Opacity";
    static constexpr const char* ShaderParam_HitPosition = "_HitPosition";
    static constexpr const char* ShaderParam_HitTime = "_HitTime";

    float hitTimeLength = 500.0f;
    float hitEffectTime = 1000.0f;
    float bottomWallTransparency = 0.05f;
    bool bottomWall = false;

    float HitTime() const { return hitTime; }
    const MaterialPtr& Mat() const { return mat; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const ContactReport& record) override;
    void OnContactPersist(const ContactReport& record) override;

private:
    void ShowHit(const ContactReport& record);

    float hitTime = 0.0f;
    MaterialPtr mat;
};

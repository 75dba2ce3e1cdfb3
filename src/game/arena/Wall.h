#pragma once
#include "platform/Rendering.h"

class ObjectCollision;
struct ContactReport;

// One wall of a fight area: its shield pattern follows its size, and it may bounce characters
// that run into it.
class Wall final : public Component {
public:
    static void Describe(TypeBuilder<Wall>& type);

    static constexpr const char* ShaderParam_PatternSizeX = "_ShieldPatternSizeX";
    static constexpr const char* ShaderParam_PatternSizeY = "_ShieldPatternSizeY";
    static constexpr float DefaultMaterialScaleFactor = 11.0f;

    void SetMaterial(MaterialPtr material);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void RescaleMaterial();
    void OnCharEnter(const ContactReport& record);

    Ref<ObjectCollision> _objectCollision;
    Ref<Renderer> _meshRenderer;
    bool _doRescaleMaterial = true;
    float _materialScaleFactor = DefaultMaterialScaleFactor;
    bool _doWallBounce = false;
};

#pragma once
#include "platform/Rendering.h"

// The floor of a fight area: its material's pattern repeats in proportion to the floor's size.
class Ground final : public Component {
public:
    static void Describe(TypeBuilder<Ground>& type);

    static constexpr const char* ShaderParam_ScaleX = "_ScaleX";
    static constexpr const char* ShaderParam_ScaleY = "_ScaleY";
    static constexpr float DefaultMaterialScaleFactor = 11.0f;

    void SetMaterial(MaterialPtr material);

protected:
    void OnFirstFrame() override;

private:
    void RescaleMaterial();

    Ref<Renderer> _meshRenderer;
    float _materialScaleFactor = DefaultMaterialScaleFactor;
};

#pragma once
#include "platform/Rendering.h"

// The background around the arena: its own darkened copy of the floor's material, with a tiling of
// its own. The fight areas dress the floor at creation, so the copy is of the level's floor.
class BackgroundLook final : public Component {
public:
    static void Describe(TypeBuilder<BackgroundLook>& type);

    static constexpr const char* ShaderParam_Darken = "_Darken";
    static constexpr const char* ShaderParam_ScaleX = "_ScaleX";
    static constexpr const char* ShaderParam_ScaleY = "_ScaleY";

    const MaterialPtr& GroundMat() const { return groundMat; }

protected:
    void OnFirstFrame() override;

private:
    Ref<Renderer> groundRenderer;
    float _darkenVal = 0.4f;
    float _materialScaleFactor = 0.72f;
    MaterialPtr groundMat;
};

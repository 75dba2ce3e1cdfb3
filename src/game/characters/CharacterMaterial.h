#pragma once
#include <string>

#include "platform/Rendering.h"

// A character's material look through shader parameters: a tint, an optional texture and a colour
// shift that can be drawn once, so copies of one character template look different. It drives the
// object's own copy of the material, never the shared one.
class CharacterMaterial final : public Component {
public:
    static void Describe(TypeBuilder<CharacterMaterial>& type);

    static constexpr const char* ShaderParam_Texture = "_Texture";
    static constexpr const char* ShaderParam_Tint = "_Tint";
    static constexpr const char* ShaderParam_R = "_R";
    static constexpr const char* ShaderParam_G = "_G";
    static constexpr const char* ShaderParam_B = "_B";
    // A drawn shift is a whole number of hundredths in 0..1.
    static constexpr float ShiftSteps = 100.0f;
    static constexpr float ShiftStep = 0.01f;

    int materialIndex = 0;
    bool executeInUpdate = false;
    bool useNewTexture = false;
    std::string newTexture;
    Rgba tint = Rgba::White();
    float r = 0.0f, g = 0.0f, b = 0.0f;
    bool assignRandomShift = false;

    const MaterialPtr& Mat() const { return mat; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void EditMaterial();
    void RandomShift();
    static float RandomShiftValue();

    MaterialPtr mat;
    Ref<SceneObject> go;
};

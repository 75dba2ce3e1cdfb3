/*
 * Writes texture, tint and three shift values into a mesh material, once on the first frame and
 * again on each frame if asked to. Without a skinned mesh the material stays null and EditMaterial
 * does nothing.
 */
#include "game/characters/CharacterMaterial.h"

#include "platform/Random.h"
#include "platform/Registry.h"

void CharacterMaterial::Describe(TypeBuilder<CharacterMaterial>& type) {
    type.Field("materialIndex", &CharacterMaterial::materialIndex)
        .Range(0, 1 << 20)
        .Field("executeInUpdate", &CharacterMaterial::executeInUpdate)
        .Field("useNewTexture", &CharacterMaterial::useNewTexture)
        .Field("newTexture", &CharacterMaterial::newTexture)
        .Field("tint", &CharacterMaterial::tint)
        .Field("r", &CharacterMaterial::r)
        .Field("g", &CharacterMaterial::g)
        .Field("b", &CharacterMaterial::b)
        .Field("assignRandomShift", &CharacterMaterial::assignRandomShift);
}

void CharacterMaterial::OnFirstFrame() {
    go = &GetSceneObject();
    if (SkinnedMeshRenderer* mesh = GetComponent<SkinnedMeshRenderer>()) mat = mesh->Material(materialIndex);
    // Has to come before EditMaterial so that the first write carries the drawn values; these
    // replace any r, g and b set in data.
    if (assignRandomShift) RandomShift();
    EditMaterial();
}

// Needed only when the fields change during play, since the first frame has already written them.
void CharacterMaterial::OnFrame() {
    if (executeInUpdate) EditMaterial();
}

void CharacterMaterial::EditMaterial() {
    if (!mat) return;
    if (useNewTexture) mat->SetTexture(ShaderParam_Texture, newTexture);
    mat->SetColor(ShaderParam_Tint, tint);
    mat->SetFloat(ShaderParam_R, r);
    mat->SetFloat(ShaderParam_G, g);
    mat->SetFloat(ShaderParam_B, b);
}

void CharacterMaterial::RandomShift() {
    r = RandomShiftValue();
    g = RandomShiftValue();
    b = RandomShiftValue();
}

// Rounds to whole hundredths: a draw of 0.374 becomes 37.4, then 37, then 0.37. Both 0 and 1 can
// come up.
float CharacterMaterial::RandomShiftValue() {
    return Mathf::RoundHalfEven(Random::Range(0.0f, 1.0f) * ShiftSteps) * ShiftStep;
}

REGISTER_COMPONENT(CharacterMaterial);

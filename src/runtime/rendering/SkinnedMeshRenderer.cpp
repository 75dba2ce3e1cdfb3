/*
 * Stores a skinned mesh's blend shape weights in a list that grows on write, while reads outside
 * it give 0.
 */
#include "platform/Registry.h"
#include "platform/Rendering.h"

REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.TakesNoSteps();
    DescribeMaterials(type);
    type.Field("mesh", &SkinnedMeshRenderer::_mesh);
    type.Field("blendShapeWeights", &SkinnedMeshRenderer::_blendShapeWeights);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) return;
    // Setting index 4 while the count is 2 resizes the list to 5, so the skipped entries 2 and 3
    // read as 0.
    if (index >= BlendShapeCount()) _blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    _blendShapeWeights[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < BlendShapeCount() ? _blendShapeWeights[static_cast<size_t>(index)] : 0.0f;
}

/*
 * Registers the mesh renderer and describes its data, materials first, then the mesh.
 */
#include "platform/Registry.h"
#include "platform/Rendering.h"

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.TakesNoSteps();
    DescribeMaterials(type);
    type.Field("mesh", &MeshRenderer::_mesh);
}

/*
 * Manages a renderer's material slots, each a pointer plus a flag that tells whether the material
 * belongs to this renderer alone. Slots start out shared when loaded or set; Material() swaps in a
 * private one on first use.
 */
#include <string>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

bool FieldCodec<MaterialSlot>::Load(MaterialSlot& out, const DataNode& n, LoadContext& ctx,
                                    const FieldInfo& field) {
    out.own = false;
    return FieldCodec<MaterialPtr>::Load(out.material, n, ctx, field);
}

MaterialPtr Renderer::SharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    return _materials[static_cast<size_t>(index)].material;
}

void Renderer::SetSharedMaterial(int index, MaterialPtr material) {
    if (index < 0) return;
    // Slots skipped over stay empty: setting index 3 with one slot present makes four, with 1 and
    // 2 empty.
    if (index >= MaterialCount()) _materials.resize(static_cast<size_t>(index) + 1);
    _materials[static_cast<size_t>(index)] = {std::move(material), false};
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    _materials.clear();
    for (MaterialPtr& m : materials) _materials.push_back({std::move(m), false});
}

// Hands out a material that can be changed without touching other users of the shared one. Later
// calls return the same copy until the slot is set again.
MaterialPtr Renderer::Material(int index) {
    if (index < 0 || index >= MaterialCount()) {
        Log::Error("renderer on '" + GetSceneObject().Path() + "' has no material " + std::to_string(index));
        return nullptr;
    }
    MaterialSlot& slot = _materials[static_cast<size_t>(index)];
    if (!slot.own) {
        // An empty slot still gets a material of its own to write into.
        slot.material = slot.material ? ::Material::CopyOf(*slot.material) : std::make_shared<::Material>();
        slot.own = true;
    }
    return slot.material;
}

bool Renderer::HasOwnMaterial(int index) const {
    return index >= 0 && index < MaterialCount() && _materials[static_cast<size_t>(index)].own;
}

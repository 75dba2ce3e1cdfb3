// Materials as named data assets (data/assets/*.yaml).
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "runtime/data/AssetKinds.h"
#include "runtime/rendering/MaterialReader.h"

namespace {
// The void pointer still shares ownership and destroys a Material properly; a failed read stays
// null.
std::shared_ptr<void> ReadMaterial(const DataNode& entry, LoadContext& ctx) {
    return std::static_pointer_cast<void>(MaterialReader::FromData(entry, ctx));
}

// The comma expression runs the registration during static initialisation.
[[maybe_unused]] const bool Registered = (AssetKinds::Register(Material::AssetKind, &ReadMaterial), true);
}  // namespace

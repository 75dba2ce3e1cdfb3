// Animator graphs and clips as named data assets (data/assets/*.yaml).
#include "platform/Registry.h"
#include "runtime/animation/AnimationClip.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/data/AssetKinds.h"

namespace {
// The untyped pointer shares ownership with the typed one, so the graph is still destroyed as an
// AnimatorGraph.
std::shared_ptr<void> ReadGraph(const DataNode& entry, LoadContext& ctx) {
    return std::static_pointer_cast<void>(AnimatorGraph::FromData(entry, ctx));
}

// A clip that failed to read stays null through the cast.
std::shared_ptr<void> ReadClip(const DataNode& entry, LoadContext& ctx) {
    return std::static_pointer_cast<void>(AnimationClip::FromData(entry, ctx));
}

// The comma expression runs the registration while the constant is initialised.
[[maybe_unused]] const bool GraphKind = (AssetKinds::Register(AnimatorGraph::AssetKind, &ReadGraph), true);
[[maybe_unused]] const bool ClipKind = (AssetKinds::Register(AnimationClip::AssetKind, &ReadClip), true);
}  // namespace

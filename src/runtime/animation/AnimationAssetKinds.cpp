// Animator graphs and clips as named data assets (data/assets/*.yaml).
#include "runtime/animation/AnimationClip.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/data/AssetKinds.h"
#include "platform/Registry.h"

namespace {
std::shared_ptr<void> ReadGraph(const DataNode& entry, LoadContext& ctx) {
    return std::static_pointer_cast<void>(AnimatorGraph::FromData(entry, ctx));
}

std::shared_ptr<void> ReadClip(const DataNode& entry, LoadContext& ctx) {
    return std::static_pointer_cast<void>(AnimationClip::FromData(entry, ctx));
}

[[maybe_unused]] const bool kGraphKind = (AssetKinds::Register(AnimatorGraph::AssetKind, &ReadGraph), true);
[[maybe_unused]] const bool kClipKind = (AssetKinds::Register(AnimationClip::AssetKind, &ReadClip), true);
}  // namespace

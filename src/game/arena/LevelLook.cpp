/*
 * Registers, during static initialisation, a reader that builds a LevelLook from a data entry and
 * yields null if any part of the entry fails.
 */
#include "game/arena/LevelLook.h"

#include "platform/AssetKinds.h"
#include "platform/Registry.h"

namespace {
std::shared_ptr<void> ReadLevelLook(const DataNode& entry, LoadContext& context) {
    auto look = std::make_shared<LevelLook>();
    bool ok = AssetKinds::CheckKeys(entry, context, {"lookName", "ground", "walls", "background"});
    // The read stands before `&& ok`, so it runs even when an earlier key has failed.
    ok = AssetKinds::Read(entry, "lookName", look->lookName, context) && ok;
    ok = AssetKinds::Read(entry, "ground", look->ground, context) && ok;
    ok = AssetKinds::Read(entry, "walls", look->walls, context) && ok;
    ok = AssetKinds::Read(entry, "background", look->background, context) && ok;
    return ok ? look : nullptr;
}

[[maybe_unused]] const bool LevelLookKind =
    (AssetKinds::Register(LevelLook::AssetKind, &ReadLevelLook), true);
}  // namespace

// Pictures declared in data files: `kind: Picture`, with `shape`, `size` and `color`, or the
// `look` of a material (with `silhouette`).
#include <memory>

#include "platform/Picture.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "runtime/data/AssetKinds.h"

namespace {

std::shared_ptr<void> ReadPicture(const DataNode& entry, LoadContext& context) {
    auto picture = std::make_shared<Picture>();
    if (const DataNode* name = entry.Find("name"); name && name->IsScalar()) picture->name = name->scalar;
    bool ok = AssetKinds::CheckKeys(entry, context, {"shape", "size", "color", "look", "silhouette"});
    // The read stands before `&& ok`, so it runs even after an earlier failure and one load can
    // report several bad fields.
    ok = AssetKinds::Read(entry, "shape", picture->shape, context) && ok;
    ok = AssetKinds::Read(entry, "size", picture->size, context) && ok;
    ok = AssetKinds::Read(entry, "color", picture->color, context) && ok;
    ok = AssetKinds::Read(entry, "look", picture->look, context) && ok;
    ok = AssetKinds::Read(entry, "silhouette", picture->silhouette, context) && ok;
    // The erased pointer still shares ownership and destroys a Picture properly; null marks a
    // failed read.
    return ok ? std::static_pointer_cast<void>(picture) : nullptr;
}

// The comma expression registers the reader during static initialisation; the constant only gives
// that call a place to run.
[[maybe_unused]] const bool PictureKind = (AssetKinds::Register(Picture::AssetKind, &ReadPicture), true);

}  // namespace

#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Data.h"
#include "platform/Registry.h"

// Kinds of named assets that data files may declare (data/assets/*.yaml). The runtime system (or
// the game subsystem) that owns a kind registers its reader once, from its .cpp:
//
//   static const bool MaterialKind = (AssetKinds::Register("Material", &ReadMaterial), true);
//
// The reader gets the whole entry (with its `kind` and `name`) and answers the asset, or null
// after reporting what is wrong through the context. The loader then files the asset with
// Assets::Register(kind, name, asset), where field readers of std::shared_ptr<T> find it.
namespace AssetKinds {
using Reader = std::function<std::shared_ptr<void>(const DataNode& entry, LoadContext& context)>;

void Register(std::string kind, Reader read);
// Null when nobody registered the kind.
const Reader* Find(std::string_view kind);

// Helpers for readers. Reports every key of `entry` that is neither `kind`, `name` nor one of
// `allowed`, at the key, with the keys the kind takes; false when there was one.
bool CheckKeys(const DataNode& entry, LoadContext& context, std::initializer_list<std::string_view> allowed);

// Reads entry[key] with the field codec of T; a missing key leaves `out` as it is unless
// `required`, which reports it. False after a reported problem.
template <class T>
bool Read(const DataNode& entry, std::string_view key, T& out, LoadContext& context, bool required = false) {
    const DataNode* value = entry.Find(key);
    if (!value) {
        if (required) context.Error(entry, "missing key '" + std::string(key) + "'");
        return !required;
    }
    FieldInfo field;
    field.name = std::string(key);
    return FieldCodec<T>::Load(out, *value, context, field);
}
}  // namespace AssetKinds

/*
 * Maps the name of an asset kind to the function that reads such an asset, and checks an entry's
 * keys for those readers.
 */
#include "runtime/data/AssetKinds.h"

#include <map>
#include <vector>

#include "platform/Registry.h"
#include "runtime/data/KnownKeys.h"

namespace {
std::map<std::string, AssetKinds::Reader, std::less<>>& Readers() {
    // Created on first use, so kinds can register during static initialization.
    static std::map<std::string, AssetKinds::Reader, std::less<>> readers;
    return readers;
}
}  // namespace

void AssetKinds::Register(std::string kind, Reader read) {
    // Registering a kind again replaces its reader.
    Readers()[std::move(kind)] = std::move(read);
}

const AssetKinds::Reader* AssetKinds::Find(std::string_view kind) {
    auto it = Readers().find(kind);
    // Map entries don't move, so the pointer outlives later registrations.
    return it == Readers().end() ? nullptr : &it->second;
}

bool AssetKinds::CheckKeys(const DataNode& entry, LoadContext& context,
                           std::initializer_list<std::string_view> allowed) {
    // These two keys are accepted for every kind.
    std::vector<std::string_view> takes = {"kind", "name"};
    takes.insert(takes.end(), allowed.begin(), allowed.end());
    const DataNode* kind = entry.Find("kind");
    const std::string place = "in an asset of kind " + (kind && kind->IsScalar() ? kind->scalar : "?");
    return KnownKeys::Check(entry, place, takes, context);
}

#include "runtime/data/AssetKinds.h"

#include <map>

namespace {
std::map<std::string, AssetKinds::Reader, std::less<>>& Readers() {
    static std::map<std::string, AssetKinds::Reader, std::less<>> readers;
    return readers;
}
}  // namespace

void AssetKinds::Register(std::string kind, Reader read) {
    Readers()[std::move(kind)] = std::move(read);
}

const AssetKinds::Reader* AssetKinds::Find(std::string_view kind) {
    auto it = Readers().find(kind);
    return it == Readers().end() ? nullptr : &it->second;
}

bool AssetKinds::CheckKeys(const DataNode& entry, LoadContext& context,
                           std::initializer_list<std::string_view> allowed) {
    bool ok = true;
    for (const auto& [key, value] : entry.entries) {
        if (key == "kind" || key == "name") continue;
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (known) continue;
        std::string list = "kind, name";
        for (std::string_view a : allowed) list += ", " + std::string(a);
        context.Error(value, "unknown key '" + key + "' (this kind takes: " + list + ")");
        ok = false;
    }
    return ok;
}

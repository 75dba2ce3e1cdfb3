/*
 * Looks up templates and shared assets by name. Templates are root objects in the current world's
 * template store and go with that world, while assets sit in a static table that outlives it.
 */
#include "platform/Assets.h"

#include <map>
#include <string>

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "runtime/core/ObjectWorld.h"

namespace {
std::map<std::string, std::shared_ptr<void>, std::less<>>& AssetTable() {
    static std::map<std::string, std::shared_ptr<void>, std::less<>> table;
    return table;
}
std::string Key(std::string_view kind, std::string_view name) {
    // The separator keeps kind "ab" with name "c" apart from "a" with "bc".
    return std::string(kind) + "\n" + std::string(name);
}
}  // namespace

SceneObject* Templates::Create(std::string name) {
    ObjectWorld& world = ObjectWorld::Current();
    if (SceneObject* old = Find(name)) world.DestroyNow(*old);
    // A parentless object joins the top build target; the template store is not live, so creation
    // steps do not run there.
    world.PushBuildTarget(world.TemplateStore());
    SceneObject* root = world.NewObject(std::move(name), nullptr);
    world.PopBuildTarget();
    return root;
}

SceneObject* Templates::Find(std::string_view name) {
    ObjectWorld& world = ObjectWorld::Current();
    for (SceneObject* root : world.RootsOf(world.TemplateStore()))
        if (root->Name() == name) return root;
    return nullptr;
}

void Assets::Register(std::string_view kind, std::string name, std::shared_ptr<void> asset) {
    AssetTable()[Key(kind, name)] = std::move(asset);
}

std::shared_ptr<void> Assets::Find(std::string_view kind, std::string_view name) {
    auto& table = AssetTable();
    auto it = table.find(Key(kind, name));
    return it == table.end() ? nullptr : it->second;
}

#pragma once
#include <memory>
#include <string>
#include <string_view>

class SceneObject;

// Templates: object trees kept out of the scenes, cloned with Instantiate (platform/World.h). They
// take no steps, receive no contacts and are not found by lookups.
namespace Templates {
// A new, empty template root (replaces an earlier template of the same name).
SceneObject* Create(std::string name);
SceneObject* Find(std::string_view name);
}  // namespace Templates

// Named shared assets of a kind (materials, pictures, level looks, ...).
namespace Assets {
void Register(std::string_view kind, std::string name, std::shared_ptr<void> asset);
std::shared_ptr<void> Find(std::string_view kind, std::string_view name);

template <class T>
void Register(std::string name, std::shared_ptr<T> asset) {
    Register(T::AssetKind, std::move(name), std::static_pointer_cast<void>(std::move(asset)));
}
template <class T>
std::shared_ptr<T> Get(std::string_view name) {
    return std::static_pointer_cast<T>(Find(T::AssetKind, name));
}
}  // namespace Assets

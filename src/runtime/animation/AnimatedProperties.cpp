/*
 * Maps property names to functions that write them onto a scene object, and fills the map with the
 * built-in ones during static initialisation. Other files add theirs through Register in the same
 * way. A track resolves its name once with Find and keeps the returned pointer; each apply
 * function then reads as many floats as its registered width.
 */
#include "runtime/animation/AnimatedProperties.h"

#include <map>

#include "platform/Math.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace {
// Built on first use, so static initialisers in other files can register in whatever order they
// run. Map entries keep their address as others are added, so pointers from Find stay valid.
std::map<std::string, AnimatedProperty, std::less<>>& Table() {
    static std::map<std::string, AnimatedProperty, std::less<>> table;
    return table;
}

Vec3 AsVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

// Material tracks write the object's own copy, so one animated object never recolours another
// that shares the material.
Material* OwnMaterial(SceneObject& target) {
    Renderer* renderer = target.GetComponent<Renderer>();
    return renderer ? renderer->Material(0).get() : nullptr;
}

void ApplyActive(SceneObject& o, std::string_view, const float* v) {
    o.SetActive(v[0] >= 0.5f);
}

void ApplyPosition(SceneObject& o, std::string_view, const float* v) {
    o.GetTransform().SetLocalPosition(AsVec3(v));
}

// Euler angles blend per axis, so one pair of keys can turn an object more than half a turn.
void ApplyRotation(SceneObject& o, std::string_view, const float* v) {
    o.GetTransform().SetLocalRotation(Quat::Euler(v[0], v[1], v[2]));
}

void ApplyScale(SceneObject& o, std::string_view, const float* v) {
    o.GetTransform().SetLocalScale(AsVec3(v));
}

void ApplyMaterialColor(SceneObject& o, std::string_view param, const float* v) {
    if (Material* m = OwnMaterial(o)) m->SetColor(param, Rgba(v[0], v[1], v[2], v[3]));
}

// Replaces only the alpha of the current colour. With a colour track on the same parameter, the
// track applied later decides the alpha.
void ApplyMaterialAlpha(SceneObject& o, std::string_view param, const float* v) {
    if (Material* m = OwnMaterial(o)) {
        Rgba c = m->GetColor(param);
        c.a = v[0];
        m->SetColor(param, c);
    }
}

bool RegisterBuiltIns() {
    AnimatedProperties::Register("active", {1, true, ApplyActive});
    AnimatedProperties::Register("localPosition", {3, false, ApplyPosition});
    AnimatedProperties::Register("localRotation", {3, false, ApplyRotation});
    AnimatedProperties::Register("localScale", {3, false, ApplyScale});
    AnimatedProperties::Register("material", {4, false, ApplyMaterialColor});
    AnimatedProperties::Register("materialAlpha", {1, false, ApplyMaterialAlpha});
    return true;
}

// Exists only so that its initialiser runs the registrations.
[[maybe_unused]] const bool BuiltIns = RegisterBuiltIns();
}  // namespace

bool AnimatedProperties::Register(std::string name, AnimatedProperty property) {
    // Overwrites an existing entry in place, so pointers already handed out see the new property.
    Table()[std::move(name)] = std::move(property);
    return true;
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view trackProperty, std::string_view& argument) {
    // Without a dot the whole text is the name and the argument is empty. The argument is a view
    // into trackProperty and must not outlive it.
    const size_t dot = trackProperty.find('.');
    const std::string_view name = trackProperty.substr(0, dot);
    argument = dot == std::string_view::npos ? std::string_view{} : trackProperty.substr(dot + 1);
    auto& table = Table();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

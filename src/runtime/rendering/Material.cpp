/*
 * Copies materials, counts shader changes in a version and finds parameters by name with a linear
 * scan.
 */
#include "platform/Rendering.h"

std::shared_ptr<Material> Material::CopyOf(const Material& original) {
    auto copy = std::make_shared<Material>(original);
    // The copy counts its own changes from zero, whatever the original had reached.
    copy->_version = 0;
    return copy;
}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    ++_version;
}

const Material::Param* Material::FindParam(std::string_view name) const {
    for (const Param& p : _params)
        if (p.name == name) return &p;
    return nullptr;
}

std::optional<MaterialParamKind> Material::KindOf(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? std::optional(p->Kind()) : std::nullopt;
}

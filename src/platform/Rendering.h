#pragma once

// What the app draws, kept as data: materials (a shader name and named parameters) and renderers
// that carry a list of them. Writing through a renderer's Material(i) gives that object its own
// copy, so one object's tint or hit flash never shows on another that shares the material.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/EnumNames.h"
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

enum class MaterialParamKind { Float, Int, Color, Vector, Texture };

class Material {
public:
    static constexpr const char* AssetKind = "Material";

    struct Param {
        std::string name;
        std::variant<float, int, Rgba, Vec4, std::string> value;  // in MaterialParamKind order
        MaterialParamKind Kind() const { return static_cast<MaterialParamKind>(value.index()); }
    };

    Material() = default;
    explicit Material(std::string shader, std::string name = {})
        : _shader(std::move(shader)), _name(std::move(name)) {}

    // A new material with the same shader and parameters, named after the original.
    static std::shared_ptr<Material> CopyOf(const Material& original);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);

    // One value per name: a Set of another kind replaces it, and a Get of a kind the name does
    // not hold answers the fallback.
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetInt(std::string_view name, int value) { Set(name, value); }
    void SetColor(std::string_view name, Rgba value) { Set(name, value); }
    void SetVector(std::string_view name, Vec4 value) { Set(name, value); }
    // Textures are named; the app resolves the name to a picture.
    void SetTexture(std::string_view name, std::string_view texture) { Set(name, std::string(texture)); }

    float GetFloat(std::string_view name, float fallback = 0.0f) const { return Get(name, fallback); }
    int GetInt(std::string_view name, int fallback = 0) const { return Get(name, fallback); }
    Rgba GetColor(std::string_view name, Rgba fallback = Rgba::White()) const { return Get(name, fallback); }
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const { return Get(name, fallback); }
    std::string GetTexture(std::string_view name) const { return Get(name, std::string()); }

    bool Has(std::string_view name) const { return FindParam(name) != nullptr; }
    std::optional<MaterialParamKind> KindOf(std::string_view name) const;
    const std::vector<Param>& Params() const { return _params; }

    // Grows on every change, so the app re-sends a material's values only when they changed.
    uint64_t Version() const { return _version; }

private:
    const Param* FindParam(std::string_view name) const;

    template <class T>
    void Set(std::string_view name, T value) {
        ++_version;
        for (Param& p : _params)
            if (p.name == name) {
                p.value = std::move(value);
                return;
            }
        _params.push_back({std::string(name), std::move(value)});
    }
    template <class T>
    T Get(std::string_view name, T fallback) const {
        const Param* p = FindParam(name);
        const T* value = p ? std::get_if<T>(&p->value) : nullptr;
        return value ? *value : fallback;
    }

    std::string _shader;
    std::string _name;
    std::vector<Param> _params;
    uint64_t _version = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

// One entry of a renderer's material list: the material drawn there, and whether it is the
// renderer's own copy.
struct MaterialSlot {
    MaterialPtr material;
    bool own = false;
};

// In data a slot is the name of a Material asset. A clone gets its own copy of an original's own
// copy, so the two look alike but stay apart.
template <>
struct FieldCodec<MaterialSlot> {
    static std::string TypeName() { return Material::AssetKind; }
    static bool Load(MaterialSlot& out, const DataNode& n, LoadContext& ctx, const FieldInfo& field);
    static void Copy(const MaterialSlot& src, MaterialSlot& dst, const CloneContext&) {
        dst.own = src.own && src.material;
        dst.material = dst.own ? Material::CopyOf(*src.material) : src.material;
    }
};

// Base of everything drawn with materials.
class Renderer : public Component {
public:
    int MaterialCount() const { return static_cast<int>(_materials.size()); }
    // The material drawn at `index` (this object's own copy once it has one); null out of range.
    MaterialPtr SharedMaterial(int index = 0) const;
    // Puts a material at `index` (the list grows as needed) and drops the own copy there.
    void SetSharedMaterial(int index, MaterialPtr material);
    void SetSharedMaterial(MaterialPtr material) { SetSharedMaterial(0, std::move(material)); }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // This object's own copy of the material at `index`, made on first use and kept until a
    // material is assigned there. Null (with an error logged) out of range.
    MaterialPtr Material(int index = 0);
    bool HasOwnMaterial(int index = 0) const;
    // A kept copy reused takes its buffers' room back (see RebuildInPlace), not their entries.
    std::vector<MaterialSlot> ReleaseBuffers() { return std::move(_materials); }
    void AdoptBuffers(std::vector<MaterialSlot> materials) {
        materials.clear();
        _materials = std::move(materials);
    }

protected:
    Renderer() = default;
    template <class C>
    static void DescribeMaterials(TypeBuilder<C>& type) {
        type.Field("materials", &Renderer::_materials);
    }

private:
    std::vector<MaterialSlot> _materials;
};

// The shapes the app knows how to draw.
enum class PrimitiveMesh { Sphere, Capsule, Box, Quad, Plane };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, const char*> values[] = {{PrimitiveMesh::Sphere, "Sphere"},
                                                                       {PrimitiveMesh::Capsule, "Capsule"},
                                                                       {PrimitiveMesh::Box, "Box"},
                                                                       {PrimitiveMesh::Quad, "Quad"},
                                                                       {PrimitiveMesh::Plane, "Plane"}};
};

class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }

private:
    PrimitiveMesh _mesh = PrimitiveMesh::Sphere;
};

// A mesh with blend shapes (a character's belly). Weights are kept as set, not clamped: the art
// decides what a weight above 100 means.
class SkinnedMeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }

    int BlendShapeCount() const { return static_cast<int>(_blendShapeWeights.size()); }
    // Setting a weight past the end adds shapes up to it (the others at 0).
    void SetBlendShapeWeight(int index, float weight);
    // 0 for a shape never set.
    float GetBlendShapeWeight(int index) const;

private:
    PrimitiveMesh _mesh = PrimitiveMesh::Sphere;
    std::vector<float> _blendShapeWeights;
};

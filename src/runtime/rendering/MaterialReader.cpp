/*
 * Builds a material from a data node. FromData() walks the entries once, sends each parameter
 * section through ReadSection() with the reader its key selects, and each reader checks a value
 * before storing it. Errors go to the load context and reading carries on, so one load can report
 * several problems; a material with any of them is dropped at the end.
 */
#include "runtime/rendering/MaterialReader.h"

#include <cmath>
#include <functional>

#include "platform/AssetKinds.h"
#include "platform/Rendering.h"

namespace {
using ReadValue = std::function<bool(Material&, const std::string&, const DataNode&, LoadContext&)>;

// Returns false so that a reader can report and give up in one statement.
bool Fail(LoadContext& ctx, const DataNode& at, std::string message) {
    ctx.Error(at, std::move(message));
    return false;
}

bool ReadFloat(Material& m, const std::string& name, const DataNode& n, LoadContext& ctx) {
    double v = 0;
    if (!FieldParse::Number(n, v)) return Fail(ctx, n, "expected a number, got " + n.Describe());
    // Checked while still a double, because narrowing a value that a float cannot hold is
    // undefined.
    if (!FieldParse::FitsIn<float>(v))
        return Fail(
            ctx, n,
            "value " + n.scalar + " is out of range for a float (" + FieldParse::RangeOf<float>() + ")");
    m.SetFloat(name, static_cast<float>(v));
    return true;
}

bool ReadInt(Material& m, const std::string& name, const DataNode& n, LoadContext& ctx) {
    double v = 0;
    // Whole numbers pass however they are written: 4.0 is read as 4, while 4.5 is refused.
    if (!FieldParse::Number(n, v) || v != std::floor(v))
        return Fail(ctx, n, "expected an integer, got " + n.Describe());
    if (!FieldParse::FitsIn<int>(v))
        return Fail(
            ctx, n,
            "value " + n.scalar + " is out of range for an integer (" + FieldParse::RangeOf<int>() + ")");
    m.SetInt(name, static_cast<int>(v));
    return true;
}

bool ReadColor(Material& m, const std::string& name, const DataNode& n, LoadContext& ctx) {
    Rgba c;
    if (!FieldCodec<Rgba>::Load(c, n, ctx, FieldInfo{})) return false;
    m.SetColor(name, c);
    return true;
}

bool ReadVector(Material& m, const std::string& name, const DataNode& n, LoadContext& ctx) {
    float v[4] = {};
    if (!FieldParse::Floats(n, v, 4, {"x", "y", "z", "w"}))
        return Fail(ctx, n, "expected [x, y, z, w], got " + n.Describe());
    m.SetVector(name, Vec4(v[0], v[1], v[2], v[3]));
    return true;
}

// Only the name is stored; whether such a texture exists is not checked here.
bool ReadTexture(Material& m, const std::string& name, const DataNode& n, LoadContext& ctx) {
    if (!n.IsScalar() || n.scalar.empty())
        return Fail(ctx, n, "expected a texture name, got " + n.Describe());
    m.SetTexture(name, n.scalar);
    return true;
}

struct Section {
    const char* key;
    ReadValue read;
};

bool ReadSection(const DataNode& section, const ReadValue& read, Material& material, LoadContext& ctx) {
    // A section key with nothing under it counts as an empty section.
    if (section.IsNull()) return true;
    if (!section.IsMap())
        return Fail(ctx, section, "expected a map of parameters, got " + section.Describe());
    bool ok = true;
    for (const auto& [name, value] : section.entries) {
        // The material is shared by all sections, so a name already set under floats is refused
        // under ints too. The first value stays. A value that failed to read was never stored, so
        // its name does not count as taken.
        if (material.Has(name)) {
            ctx.Error(value, "parameter '" + name + "' is given twice");
            ok = false;
            continue;
        }
        // The read comes before ok in the condition; the other way round, the first failure would
        // keep later values from being read and their errors from being reported.
        ok = read(material, name, value, ctx) && ok;
    }
    return ok;
}
}  // namespace

std::shared_ptr<Material> MaterialReader::FromData(const DataNode& node, LoadContext& ctx) {
    if (!node.IsMap()) {
        ctx.Error(node, "expected a material, got " + node.Describe());
        return nullptr;
    }
    const Section sections[] = {{"floats", ReadFloat},
                                {"ints", ReadInt},
                                {"colors", ReadColor},
                                {"vectors", ReadVector},
                                {"textures", ReadTexture}};
    auto material = std::make_shared<Material>();
    bool ok = AssetKinds::CheckKeys(node, ctx, {"shader", "floats", "ints", "colors", "vectors", "textures"});
    for (const auto& [key, value] : node.entries) {
        // Names the asset's kind, which holds nothing for the material itself.
        if (key == "kind") continue;
        if (key == "shader" || key == "name") {
            if (!value.IsScalar() || value.scalar.empty()) {
                ctx.Error(value, "expected a name, got " + value.Describe());
                ok = false;
            } else if (key == "shader") {
                material->SetShader(value.scalar);
            } else {
                material->SetName(value.scalar);
            }
            continue;
        }
        const Section* section = nullptr;
        for (const Section& s : sections)
            if (key == s.key) section = &s;
        if (!section) continue;  // reported with the keys
        ok = ReadSection(value, section->read, *material, ctx) && ok;
    }
    // A partly filled material never leaves this function.
    return ok ? material : nullptr;
}

#pragma once

// Reads a "Material" data asset:
//   shader: Character
//   floats: {_R: 0.2}      ints: {_ScaleX: 4}      colors: {_Tint: [1, 1, 1, 1]}
//   vectors: {_HitPosition: [0, 0, 0, 0]}          textures: {_Texture: Grass}
// Every problem is reported to the load context; null if there was one.

#include <memory>

class Material;
struct DataNode;
class LoadContext;

namespace MaterialReader {
std::shared_ptr<Material> FromData(const DataNode& node, LoadContext& ctx);
}  // namespace MaterialReader

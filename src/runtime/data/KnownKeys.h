#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct DataNode;
class LoadContext;

// The one check of the keys a map in a data file may hold. Every other key is reported at the
// key itself, in one form that names the key, the place and what the place takes; the loader adds
// the file, line, column and object:
//   data/assets/Skins.yaml:5:5: Skin Red [shiny]: unknown key 'shiny' in an asset of kind Skin
//   (it takes: kind, name, colour)
namespace KnownKeys {
using Keys = std::span<const std::string_view>;

// Reports each key of `map` that is not one of `takes`; false when there was one. `place` says
// where the map stands, with its preposition: "in an object entry", "at the top of the file".
bool Check(const DataNode& map, std::string_view place, Keys takes, LoadContext& context);
bool Check(const DataNode& map, std::string_view place, std::initializer_list<std::string_view> takes,
           LoadContext& context);

// "unknown key 'k' in a place (it takes: a, b, c)".
std::string Unknown(std::string_view key, std::string_view place, Keys takes);
}  // namespace KnownKeys

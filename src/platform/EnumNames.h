#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The one way to name the values of an enumeration, for data, recordings, logs and messages.
// Beside the enumeration, specialise
//
//   template <>
//   struct EnumNames<PictureShape> {
//       static constexpr std::pair<PictureShape, const char*> values[] = {{PictureShape::Rect, "Rect"}, ...};
//   };
//
// and read it with EnumName and EnumFromName; data fields of the type are read by these names.
template <class E>
struct EnumNames;

// The name of `value`; "?" for a value the table leaves out.
template <class E>
constexpr const char* EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return "?";
}

// The value called `name`; nothing when no value is.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (name == n) return v;
    return std::nullopt;
}

// Every name in the table's order, for messages: "Rect, RoundedRect, Circle".
template <class E>
std::string EnumNameList() {
    std::string list;
    for (const auto& [v, name] : EnumNames<E>::values) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

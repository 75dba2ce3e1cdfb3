/*
 * Writes a plain-text list of the registered component types and their fields. Text sorts the
 * types by name and joins one Block for each. A Block creates a temporary component to read
 * default values from, and aligns its columns with Padded. RangeText words the limits of a field.
 */
#include "app/ComponentCatalogue.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Registry.h"

namespace {

std::string Padded(std::string text, size_t width) {
    // The sizes are unsigned, so without this test a longer text would make the subtraction wrap;
    // such a text is returned unchanged.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string RangeText(const FieldInfo& field) {
    if (!field.min && !field.max) return "";
    const std::string low = field.min ? FieldParse::Shortest(*field.min) : "";
    const std::string high = field.max ? FieldParse::Shortest(*field.max) : "";
    // An exclusive minimum is worded first, since the forms below include their ends. A minimum of
    // 0 and a maximum of 5 give "range above 0, at most 5" when exclusive, and "range 0..5"
    // otherwise.
    if (field.minExclusive) return "range above " + low + (field.max ? ", at most " + high : "");
    if (!field.max) return "range at least " + low;
    if (!field.min) return "range at most " + high;
    return "range " + low + ".." + high;
}

// A fresh instance holds the defaults the class itself sets.
std::string Block(const TypeInfo& info) {
    std::string text = info.name + (info.fields.empty() ? "  (no fields)\n" : "\n");
    // A base class that data cannot name has no create; its defaults show with the classes built on it.
    const std::unique_ptr<Component> fresh = info.create ? info.create() : nullptr;
    // Widths are measured per type, so columns line up within a block but not between blocks.
    size_t nameWidth = 0, typeWidth = 0;
    for (const FieldInfo& field : info.fields) {
        nameWidth = std::max(nameWidth, field.name.size());
        typeWidth = std::max(typeWidth, field.typeName.size());
    }
    for (const FieldInfo& field : info.fields) {
        // A dash stands for the default when the field has no show function or the type could not
        // be created.
        std::string line = "  " + Padded(field.name, nameWidth + 2) + Padded(field.typeName, typeWidth + 2) +
                           "default " + (field.show && fresh ? field.show(*fresh) : std::string("-"));
        if (const std::string range = RangeText(field); !range.empty()) line += "  " + range;
        if (field.required) line += "  required";
        text += line + "\n";
    }
    return text;
}

}  // namespace

std::string ComponentCatalogue::Text() {
    std::vector<const TypeInfo*> types = TypeRegistry::All();
    // Sorting by name keeps the output independent of the order in which the registry returns the
    // types.
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    std::string text =
        "Component types and their fields (name, type, default, range, required), as data writes them:\n";
    for (const TypeInfo* info : types) text += "\n" + Block(*info);
    return text;
}

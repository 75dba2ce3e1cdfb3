#pragma once
#include <string>

// Every component type the loader knows, with each field's name, type, default, range and whether
// it is required, read from the runtime's own field registry: what a designer needs to write data.
class ComponentCatalogue {
public:
    // One block per type, by name: the type, then a line per field.
    static std::string Text();
};

#pragma once

// The object properties that animation tracks can drive, by name. A track's property is a name
// with an optional argument after the first dot: "material._Tint" is the "material" property with
// argument "_Tint". Other subsystems add their own (a UI image's colour, say) with Register.

#include <functional>
#include <string>
#include <string_view>

class SceneObject;

struct AnimatedProperty {
    // Floats per key: 1 for a flag or a scalar, 3 for a vector or Euler angles, 4 for a colour.
    int width = 1;
    // Holds each key's value until the next key instead of blending (on/off flags).
    bool stepped = false;
    std::function<void(SceneObject& target, std::string_view argument, const float* value)> apply;
};

namespace AnimatedProperties {
// Replaces an earlier property of the same name.
bool Register(std::string name, AnimatedProperty property);
// The property a track names, and the argument after its first dot; null when unknown.
const AnimatedProperty* Find(std::string_view trackProperty, std::string_view& argument);
}  // namespace AnimatedProperties

#pragma once
#include "platform/Reflection.h"

// Marks a point of a scripted opponent's walk; only its position counts.
class WayPoint final : public Component {
public:
    static void Describe(TypeBuilder<WayPoint>& type) { type.TakesNoSteps(); }
};

#pragma once
#include "platform/RegistryFwd.h"

// Marks a point of a scripted opponent's walk; only its position counts.
class WayPoint final : public Component {
public:
    static void Describe(TypeBuilder<WayPoint>& type);
};

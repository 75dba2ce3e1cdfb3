#pragma once
#include "platform/RegistryFwd.h"
#include "platform/Rendering.h"

class Text;

// A world-space name over a character, held at the camera-facing tilt whatever its heading.
class NameText final : public Component {
public:
    static void Describe(TypeBuilder<NameText>& type);

    static constexpr const char* PlayerName = "YOU";
    // Every opponent shows the same given name.
    static constexpr const char* OpponentName = "Rival";
    // Degrees about the world x axis.
    static constexpr float WorldTilt = 70.0f;

    void SetName(bool isPlayer);

    MaterialPtr outlineMaterial;

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    Ref<Text> _nameText;
};

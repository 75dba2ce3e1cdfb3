#pragma once
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class RectTransform;

// Draws the joystick while a press is held: the base at the press origin and the knob under the
// finger. It only listens; hiding it changes nothing in the game.
class JoystickView final : public Component {
public:
    static void Describe(TypeBuilder<JoystickView>& type);

    // Sides of the two squares in joystick radii.
    static constexpr float BackSizeInRadii = 3.0f;
    static constexpr float FrontSizeInRadii = 1.5f;

    void SetIsActive(bool isActive);
    bool IsActive() const { return _isActive; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnStart(Vec2 startPos, Vec2 curPos);
    void OnUpdate(Vec2 startPos, Vec2 curPos);
    void OnFinish();
    void SetGraphicsShown(bool shown);
    static Vec2 ConvertInputPosToCanvasPos(Vec2 pos);

    Ref<RectTransform> _joystickBack;
    Ref<RectTransform> _joystickFront;
    bool _activeAtStart = true;
    bool _isActive = false;
};

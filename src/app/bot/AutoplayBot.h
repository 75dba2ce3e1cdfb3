#pragma once
#include <functional>
#include <vector>

#include "app/bot/BotBrain.h"
#include "app/headless/InputOp.h"
#include "platform/EventSystem.h"
#include "platform/Ref.h"

class Button;

// Plays the game through the touch screen alone, as a player would: one finger on the floating
// joystick steers where the brain says, and buttons that show up (result, hat and tutorial
// screens) are tapped once the UI's own hit test says the tap would land on them.
class AutoplayBot {
public:
    using InputSink = std::function<void(const InputOp&)>;

    // Game seconds between two looks at the world (a quick player's reaction time).
    static constexpr float ThinkInterval = 0.1f;
    // A button is tapped after it has been on screen this long.
    static constexpr float ButtonDelay = 0.4f;
    // The steering finger stays within this share of the joystick's radius.
    static constexpr float StickReach = 0.9f;
    // Frames the steering finger rests where it went down, so the joystick takes it as its origin.
    static constexpr int OriginFrames = 3;

    explicit AutoplayBot(InputSink sink) : _sink(std::move(sink)) {}

    // Looks at the world as it stands before the frame and feeds this frame's touches.
    void BeforeFrame(float frameTime);

private:
    bool HandleButtons(float frameTime);
    Button* FindPressableButton();
    void Steer(float frameTime);
    Vec2 JoystickOrigin();
    void LiftFinger();
    void Feed(const InputOp& op) { _sink(op); }

    InputSink _sink;
    BotBrain _brain;
    float _thinkTimer = 0.0f;
    Vec3 _heading;
    bool _fingerDown = false;
    int _fingerFrames = 0;
    Vec2 _origin;
    Vec2 _fingerAt;
    Ref<Button> _button;
    float _buttonSeenFor = 0.0f;
    float _buttonLookTimer = 0.0f;
    bool _tapDown = false;
    Vec2 _tapAt;
    std::vector<RaycastResult> _hits;
    std::vector<Character*> _characters;
    std::vector<BotBrain::FoodSpot> _food;
};

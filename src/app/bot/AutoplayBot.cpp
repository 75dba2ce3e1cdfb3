/*
 * Plays the game by feeding touch input, one decision pass per frame. Buttons come first: while
 * one is pressable the bot waits, taps it and does no steering. Otherwise it holds a finger on the
 * joystick and moves it towards the heading the brain chose from the living characters and the
 * uncollected food. Timers limit the costly searches, and the finger state carries over between
 * frames, so BeforeFrame must run once per frame for presses and releases to fall in different
 * ones.
 */
#include "app/bot/AutoplayBot.h"

#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/Food.h"
#include "game/food/LevelFoodManager.h"
#include "game/input/JoystickInputController.h"
#include "game/input/JoystickRaycastChecker.h"
#include "platform/Button.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/World.h"

namespace {

constexpr int SteeringFinger = 0;
constexpr int TapFinger = 1;
// Screen points (fractions of the screen) tried in turn for the joystick's origin: the lower
// middle first, where a thumb rests.
constexpr Vec2 OriginCandidates[] = {{0.5f, 0.3f}, {0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.5f, 0.15f}};

// Counts the object itself as within, then climbs the parents until the root has none.
bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (&t->GetSceneObject() == &ancestor) return true;
    return false;
}

}  // namespace

void AutoplayBot::BeforeFrame(float frameTime) {
    if (HandleButtons(frameTime)) return;
    Steer(frameTime);
}

Button* AutoplayBot::FindPressableButton() {
    // Button is final: its registered type is enough, and far cheaper to test on every component.
    static const TypeInfo* const buttonType = &TypeInfoOf<Button>();
    for (Component* component : Lookup::AllComponents()) {
        // Comparing the exact type is enough only because no class can derive from Button; it also
        // makes the cast below valid.
        if (component->GetTypeInfo() != buttonType) continue;
        auto* button = static_cast<Button*>(component);
        if (!button->Interactable() || !button->GetSceneObject().ActiveInHierarchy()) continue;
        const RectTransform* rect = button->GetComponent<RectTransform>();
        if (!rect) continue;
        const Vec2 centre = rect->ScreenRect().Center();
        EventSystem::RaycastAll(centre, _hits);
        if (_hits.empty() || !_hits.front().object) continue;
        // A button covered by something else is passed over, since a tap at its centre would hit
        // the cover. The first one that passes is taken, in registry order.
        if (IsWithin(*_hits.front().object.Get(), button->GetSceneObject())) return button;
    }
    return nullptr;
}

// A tap is a finger down on the button's centre in one frame and up in the next.
bool AutoplayBot::HandleButtons(float frameTime) {
    // The release comes before any new search, and clearing the button makes the next one wait its
    // full delay, even if it is the same one.
    if (_tapDown) {
        Feed(InputOp::Up(TapFinger, _tapAt));
        _tapDown = false;
        _button.Reset();
        _buttonSeenFor = 0.0f;
        return true;
    }
    _buttonLookTimer -= frameTime;
    // Without a button the search runs once per ThinkInterval. With one it runs each frame, so a
    // button that vanishes or gets covered during the delay is dropped before the tap.
    if (_buttonLookTimer <= 0.0f || _button) {
        _buttonLookTimer = ThinkInterval;
        Button* seen = FindPressableButton();
        // The wait belongs to one button: a different one starts again from zero.
        if (seen != _button.Get()) _buttonSeenFor = 0.0f;
        _button = seen;
    }
    if (!_button) return false;
    _buttonSeenFor += frameTime;
    // The steering finger is lifted first, so the tap is not made with the joystick still held.
    if (_fingerDown) LiftFinger();
    if (_buttonSeenFor < ButtonDelay) return true;
    _tapAt = _button->GetComponent<RectTransform>()->ScreenRect().Center();
    Feed(InputOp::Down(TapFinger, _tapAt));
    _tapDown = true;
    return true;
}

// Returns the first candidate whose front hit carries a JoystickRaycastChecker, or the first
// candidate if none does. On a 1280 by 720 screen that one is (640, 216).
Vec2 AutoplayBot::JoystickOrigin() {
    const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (const Vec2 fraction : OriginCandidates) {
        const Vec2 point{screen.x * fraction.x, screen.y * fraction.y};
        EventSystem::RaycastAll(point, _hits);
        if (!_hits.empty() && _hits.front().object &&
            _hits.front().object->GetComponent<JoystickRaycastChecker>())
            return point;
    }
    return {screen.x * OriginCandidates[0].x, screen.y * OriginCandidates[0].y};
}

void AutoplayBot::LiftFinger() {
    // The finger goes up where it was last fed, which may be far from the origin.
    Feed(InputOp::Up(SteeringFinger, _fingerAt));
    _fingerDown = false;
}

void AutoplayBot::Steer(float frameTime) {
    PlayerCharacter* me = PlayerCharacter::Instance();
    JoystickInputController* stick = JoystickInputController::Instance();
    // With no one to steer, or the joystick inactive, a held finger is released so that a fresh
    // press starts the next run.
    if (!me || !stick || me->IsDead() || !stick->IsActive()) {
        if (_fingerDown) LiftFinger();
        return;
    }
    _thinkTimer -= frameTime;
    // The world is read again only when the timer runs out; the frames between keep the last
    // heading. Both lists are rebuilt just before the brain uses them, so no pointer from an
    // earlier pass is read.
    if (_thinkTimer <= 0.0f) {
        _thinkTimer = ThinkInterval;
        _characters.clear();
        if (LevelController* level = LevelController::Instance())
            for (const Ref<Character>& c : level->AliveChars())
                if (Character* character = c.Get()) _characters.push_back(character);
        _food.clear();
        if (LevelFoodManager* foods = LevelFoodManager::Instance())
            for (const Ref<Food>& f : foods->CurrentFoods())
                if (const Food* food = f.Get(); food && !food->IsCollected())
                    _food.push_back({food->GetTransform().Position(), food->Fat()});
        _heading = _brain.ChooseHeading(*me, _characters, _food);
    }
    if (!_fingerDown) {
        _origin = JoystickOrigin();
        _fingerAt = _origin;
        Feed(InputOp::Down(SteeringFinger, _origin));
        _fingerDown = true;
        _fingerFrames = 0;
        return;
    }
    // The finger rests on its origin for OriginFrames frames after the press before it leans. If
    // that were 2, the first move would come on the third frame.
    if (++_fingerFrames <= OriginFrames) return;
    // Screen x runs along world x and screen y along world z.
    const float reach = stick->TouchMaxRadius() * StickReach;
    // With origin (640, 216), a reach of 120 and a heading along +x, the target is (760, 216). A
    // zero heading brings the finger back to the origin.
    const Vec2 target = _origin + Vec2{_heading.x, _heading.z} * reach;
    // An unchanged target feeds no move.
    if (target == _fingerAt) return;
    _fingerAt = target;
    Feed(InputOp::Move(SteeringFinger, _fingerAt));
}

#pragma once
#include <string_view>

class Animator;
class SceneObject;

// The pose a character's animation state machine is in, read from its current state's name, as
// the character's animation data names them: a state whose name holds "die"/"dead" is the death,
// "roll" the sugar-rush roll, "pushed"/"hit" being thrown back, "push"/"ram" the ram; any other
// state is idle, or running while the float parameter "Move" is above a trace.
struct CharacterPose {
    enum class Kind { Idle, Move, Push, Pushed, Roll, Die };

    Kind kind = Kind::Idle;
    float stateTime = 0.0f;  // seconds in the state
    float move = 0.0f;       // the "Move" parameter: speed of the last physics step x 10

    static CharacterPose Of(const SceneObject& meshObject);
    static Kind KindOfState(std::string_view stateName, float move);
};

#pragma once

// The data an Animator plays: its states (each playing a clip), the transitions between them and
// the parameters it declares. Built in code or read from an "AnimatorGraph" data asset.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Animation.h"

class AnimationClip;
struct DataNode;
class LoadContext;

enum class ConditionMode {
    Trigger,    // the trigger is armed
    True,       // the bool is set
    False,      // the bool is clear
    Equals,     // int == threshold
    NotEquals,  // int != threshold
    Greater,    // int or float > threshold
    Less,       // int or float < threshold
};

// As graphs write a condition: `is: trigger`, `is: true`, `is: false`, or the comparison as the
// key, `greater: 0.5`.
template <>
struct EnumNames<ConditionMode> {
    using M = ConditionMode;
    static constexpr std::pair<M, const char*> values[] = {
        {M::Trigger, "trigger"},     {M::True, "true"},       {M::False, "false"}, {M::Equals, "equals"},
        {M::NotEquals, "notEquals"}, {M::Greater, "greater"}, {M::Less, "less"}};
};

struct AnimatorCondition {
    std::string param;
    int id = 0;
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int FromAnyState = -1;

    int from = FromAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // Seconds the current state must have played before the transition may fire; negative = at once.
    float exitTime = -1.0f;
    // An any-state transition leaves its own target state alone unless this is set; otherwise a
    // held bool would restart the state every frame.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(std::string_view param, ConditionMode mode, float threshold = 0.0f);
    AnimatorTransition& WhenTrigger(std::string_view param) { return When(param, ConditionMode::Trigger); }
    AnimatorTransition& After(float seconds) {
        exitTime = seconds;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: a state that only waits
    float speed = 1.0f;
};

struct AnimatorParameter {
    std::string name;
    int id = 0;
    AnimatorParamKind kind = AnimatorParamKind::Trigger;
    float defaultValue = 0.0f;  // a bool is set when non-zero; triggers start disarmed
};

class AnimatorGraph {
public:
    static constexpr const char* AssetKind = "AnimatorGraph";
    // The name that stands for every state as a transition's origin.
    static constexpr std::string_view AnyState = "any";

    // The first state added is the default one. Answers the state's index.
    int AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1.0f);
    // From a state (or AnyState) to a state, both by name; throws std::invalid_argument for an
    // unknown name. The reference is valid until the next transition is added.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    void AddParameter(std::string name, AnimatorParamKind kind, float defaultValue = 0.0f);
    void SetDefaultState(std::string_view name);

    // -1 when there is none.
    int FindState(std::string_view name) const;
    int DefaultState() const { return _defaultState; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const AnimatorParameter* FindParameter(int id) const;

    // Reads {parameters, states, transitions, clips}; reports every problem to `ctx` and answers
    // null if there was any.
    static std::shared_ptr<AnimatorGraph> FromData(const DataNode& node, LoadContext& ctx);

private:
    int StateIndex(std::string_view name) const;

    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<AnimatorParameter> _parameters;
    int _defaultState = 0;
};

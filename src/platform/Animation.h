#pragma once

// Animation state machines. An Animator holds named parameters (trigger, bool, int, float) and
// plays the states of its graph, a data asset ("AnimatorGraph"). Transitions read the parameters;
// a transition that fires consumes the triggers it tested, and a trigger no transition consumed
// stays armed until it is reset. The runtime advances every animator once per frame, after the
// after-frame steps, so whatever game code set during the frame is seen in that frame.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/EnumNames.h"
#include "platform/RuntimeAccess.h"

template <class C>
class TypeBuilder;

enum class AnimatorParamKind { Trigger, Bool, Int, Float };

// A parameter's `type` as graphs write it.
template <>
struct EnumNames<AnimatorParamKind> {
    static constexpr std::pair<AnimatorParamKind, const char*> values[] = {
        {AnimatorParamKind::Trigger, "trigger"},
        {AnimatorParamKind::Bool, "bool"},
        {AnimatorParamKind::Int, "int"},
        {AnimatorParamKind::Float, "float"}};
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;
    static void Describe(TypeBuilder<Animator>& type);

    // FNV-1a over the name's bytes, as a signed 32-bit int: stable across runs and builds, may be
    // negative, never 0 (0 is left free to mean "no parameter").
    static constexpr int StringToHash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash == 0 ? 1 : static_cast<int>(hash);
    }

    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool IsTriggerArmed(int id) const;
    bool IsTriggerArmed(std::string_view name) const { return IsTriggerArmed(StringToHash(name)); }

    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    // The graph played; setting one starts it over at its default state on the next step, and adds
    // the parameters it declares (with their defaults) that are not set yet.
    const std::shared_ptr<AnimationGraph>& Graph() const { return _graph; }
    void SetGraph(std::shared_ptr<AnimationGraph> graph);

    // Empty before the first step and without a graph.
    std::string_view CurrentStateName() const;
    // Seconds spent in the current state (scaled by the state's speed).
    float StateTime() const { return _stateTime; }

    // One step of the state graph: a transition, or the current state's clip advanced by
    // `deltaTime`. The first step enters the default state (and may leave it at once). The runtime
    // calls it once per frame for every animator that takes steps.
    void Update(float deltaTime);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCopied(const Component& original) override;

private:
    struct Param {
        int id = 0;
        AnimatorParamKind kind = AnimatorParamKind::Trigger;
        bool flag = false;  // armed trigger or bool value
        int integer = 0;
        float number = 0.0f;
    };

public:
    // A kept copy reused takes its buffers' room back (see RebuildInPlace), not their entries.
    std::vector<Param> ReleaseBuffers() { return std::move(_params); }
    void AdoptBuffers(std::vector<Param> params) {
        params.clear();
        _params = std::move(params);
    }

private:
    Param* Find(int id);
    const Param* Find(int id) const;
    // The parameter to write, or null (with a warning) when it already exists with another kind.
    Param* Writable(int id, AnimatorParamKind kind);
    void AddDeclaredParameters();
    // The first transition that may fire now: any-state ones first, then the current state's.
    int PickTransition() const;
    void FireEvent(std::string_view method);
    void EnterState(int state);
    void Advance(float deltaTime);

    std::shared_ptr<AnimationGraph> _graph;
    std::vector<Param> _params;
    int _state = -1;
    float _stateTime = 0.0f;
    // Grows on every state entry and graph change, so an event handler that changes either stops
    // the rest of the step from acting on a stale state.
    uint64_t _epoch = 0;
};

/*
 * Plays an animator graph on one object. Setters write parameters into a flat list searched by
 * hash id; Update then either takes the first transition whose conditions hold or moves the
 * current state's clip on by the frame's time. Sampling a clip is followed by its due events,
 * which call methods on the object's components, and those may swap the graph, change parameters
 * or destroy this animator. `_epoch` goes up with each state entry and each SetGraph, so code that
 * has called out can tell whether its state is still the current one.
 */
#include <string>

#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "runtime/animation/AnimationClip.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/animation/AnimatorSystem.h"

REGISTER_COMPONENT(Animator);

// The frame's walk lists an animator from its creation to its destruction only: a kept copy's
// animator, waiting destroyed for its reuse, costs the walk nothing.
Animator::Animator() = default;

// After OnDestroy this unregisters a second time, so Unregister has to accept an animator it no
// longer lists.
Animator::~Animator() {
    AnimatorSystem::Unregister(this);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.TakesNoSteps();
    type.Field("graph", &Animator::_graph);
}

namespace {
// Parameters set without being declared are added on first use; this much room is made at
// creation so that the first trigger of a ram or a sugar rush allocates nothing.
constexpr size_t ParameterRoom = 8;
}  // namespace

void Animator::OnCreate() {
    AnimatorSystem::Register(this);
    _params.reserve(ParameterRoom);
    AddDeclaredParameters();
}

void Animator::OnDestroy() {
    AnimatorSystem::Unregister(this);
}

// A copy makes its room as it is made, where a kept copy reused keeps it.
void Animator::OnCopied(const Component& /*original*/) {
    _params.reserve(ParameterRoom);
}

// ---- parameters ------------------------------------------------------------------------------------

Animator::Param* Animator::Find(int id) {
    for (Param& p : _params)
        if (p.id == id) return &p;
    return nullptr;
}

const Animator::Param* Animator::Find(int id) const {
    for (const Param& p : _params)
        if (p.id == id) return &p;
    return nullptr;
}

// A parameter's kind is fixed by the graph that declares it, or else by its first write: writing
// it as another kind is a mistake in the caller, reported and ignored.
Animator::Param* Animator::Writable(int id, AnimatorParamKind kind) {
    // An unknown id is added on its first write, with the writer's kind. The pointer refers into
    // `_params` and must be used before another parameter is added, which can move the list.
    Param* p = Find(id);
    if (!p) {
        _params.push_back({id, kind});
        return &_params.back();
    }
    if (p->kind == kind) return p;
    const AnimatorParameter* declared = _graph ? _graph->FindParameter(id) : nullptr;
    const std::string name = declared ? "'" + declared->name + "'" : std::to_string(id);
    Log::Warning("animator on '" + GetSceneObject().Path() + "': parameter " + name + " is a " +
                 EnumName(p->kind) + ", not a " + EnumName(kind));
    return nullptr;
}

void Animator::AddDeclaredParameters() {
    if (!_graph) return;
    for (const AnimatorParameter& declared : _graph->Parameters()) {
        // A parameter already present keeps its value and kind, so one set before the graph
        // arrived is not reset to the default.
        if (Find(declared.id)) continue;
        Param p{declared.id, declared.kind};
        p.flag = declared.kind == AnimatorParamKind::Bool && declared.defaultValue != 0.0f;
        p.integer = static_cast<int>(declared.defaultValue);
        p.number = declared.defaultValue;
        _params.push_back(p);
    }
}

// The trigger stays armed until a transition that tests it fires or ResetTrigger is called.
void Animator::SetTrigger(int id) {
    if (Param* p = Writable(id, AnimatorParamKind::Trigger)) p->flag = true;
}

void Animator::ResetTrigger(int id) {
    if (Param* p = Writable(id, AnimatorParamKind::Trigger)) p->flag = false;
}

bool Animator::IsTriggerArmed(int id) const {
    const Param* p = Find(id);
    return p && p->kind == AnimatorParamKind::Trigger && p->flag;
}

void Animator::SetBool(int id, bool value) {
    if (Param* p = Writable(id, AnimatorParamKind::Bool)) p->flag = value;
}

bool Animator::GetBool(int id) const {
    const Param* p = Find(id);
    return p && p->kind == AnimatorParamKind::Bool && p->flag;
}

void Animator::SetInteger(int id, int value) {
    if (Param* p = Writable(id, AnimatorParamKind::Int)) p->integer = value;
}

int Animator::GetInteger(int id) const {
    const Param* p = Find(id);
    return p && p->kind == AnimatorParamKind::Int ? p->integer : 0;
}

void Animator::SetFloat(int id, float value) {
    if (Param* p = Writable(id, AnimatorParamKind::Float)) p->number = value;
}

float Animator::GetFloat(int id) const {
    const Param* p = Find(id);
    return p && p->kind == AnimatorParamKind::Float ? p->number : 0.0f;
}

// ---- the state graph -------------------------------------------------------------------------------

void Animator::SetGraph(std::shared_ptr<AnimatorGraph> graph) {
    _graph = std::move(graph);
    // State -1 makes the next Update enter the new graph's default state, and the raised epoch
    // ends an event walk still running on the old one.
    _state = -1;
    _stateTime = 0.0f;
    ++_epoch;
    AddDeclaredParameters();
}

std::string_view Animator::CurrentStateName() const {
    if (!_graph || _state < 0 || _state >= static_cast<int>(_graph->States().size())) return {};
    return _graph->States()[static_cast<size_t>(_state)].name;
}

namespace {
// A parameter never set (`p` null) reads as disarmed, false or 0.
template <class Param>
bool Holds(const Param* p, const AnimatorCondition& condition) {
    // With no parameter, `equals: 0` and `less: 1` hold while `greater: 0` does not.
    const bool flag = p && p->flag;
    const float value = !p                                    ? 0.0f
                        : p->kind == AnimatorParamKind::Int   ? static_cast<float>(p->integer)
                        : p->kind == AnimatorParamKind::Float ? p->number
                                                              : 0.0f;
    switch (condition.mode) {
        case ConditionMode::Trigger:
            return flag && p->kind == AnimatorParamKind::Trigger;
        case ConditionMode::True:
            return flag && p->kind == AnimatorParamKind::Bool;
        case ConditionMode::False:
            return !(flag && p->kind == AnimatorParamKind::Bool);
        case ConditionMode::Equals:
            return value == condition.threshold;
        case ConditionMode::NotEquals:
            return value != condition.threshold;
        case ConditionMode::Greater:
            return value > condition.threshold;
        case ConditionMode::Less:
            return value < condition.threshold;
    }
    return false;
}
}  // namespace

// Goes through the list twice, any-state transitions first, and in each pass the first one that
// holds wins. With idle-to-run at index 0 and any-to-hit at index 1 both holding, the answer is 1.
// It needs a graph to be set; -1 means stay.
int Animator::PickTransition() const {
    const std::vector<AnimatorTransition>& transitions = _graph->Transitions();
    for (const bool anyState : {true, false}) {
        for (size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            if (anyState != (t.from == AnimatorTransition::FromAnyState)) continue;
            if (!anyState && t.from != _state) continue;
            if (anyState && t.to == _state && !t.canTransitionToSelf) continue;
            // `_stateTime` has the state's speed in it: at speed 2, an exitTime of 1 is reached
            // after half a second of frame time.
            if (t.exitTime >= 0.0f && _stateTime < t.exitTime) continue;
            bool holds = true;
            for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(Find(c.id), c);
            if (holds) return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Update(float deltaTime) {
    if (!_graph || _graph->States().empty()) return;
    const std::shared_ptr<AnimatorGraph> graph = _graph;  // an event may swap the graph
    bool entered = false;
    if (_state < 0 || _state >= static_cast<int>(graph->States().size())) {
        const uint64_t epoch = _epoch;
        EnterState(graph->DefaultState());
        // EnterState raises the epoch once by itself, say from 4 to 5. A handler that calls
        // SetGraph makes it 6, and the work here stops because the state just entered is no longer
        // current.
        if (_epoch != epoch + 1 || IsDestroyed()) return;
        entered = true;
    }
    if (const int index = PickTransition(); index >= 0) {
        const AnimatorTransition& t = graph->Transitions()[static_cast<size_t>(index)];
        // Triggers are used up before the state is entered, so one armed again by an entry event
        // is kept for a later Update. Find cannot answer null here, because a Trigger condition
        // holds only for a parameter that exists.
        for (const AnimatorCondition& c : t.conditions)
            if (c.mode == ConditionMode::Trigger) Find(c.id)->flag = false;
        EnterState(t.to);
        return;
    }
    if (!entered) Advance(deltaTime);
}

void Animator::EnterState(int state) {
    _state = state;
    _stateTime = 0.0f;
    const uint64_t epoch = ++_epoch;
    // This reference of its own keeps the clip alive if a handler swaps the graph while the clip's
    // events are being walked.
    const std::shared_ptr<AnimationClip> clip = _graph->States()[static_cast<size_t>(state)].clip;
    if (!clip) return;
    clip->Sample(GetSceneObject(), 0.0f);
    // The range starts below zero so that an event at time 0 fires on entry.
    clip->EventsIn(-1.0f, 0.0f, [&](const AnimationEvent& e) {
        FireEvent(e.method);
        return _epoch == epoch && !IsDestroyed();
    });
}

void Animator::Advance(float deltaTime) {
    const AnimatorState& state = _graph->States()[static_cast<size_t>(_state)];
    // With 0.5 seconds played, speed 2 and a frame of 0.1, the state time goes to 0.7 and the
    // events between 0.5 and 0.7 are due.
    const float from = _stateTime;
    _stateTime += deltaTime * state.speed;
    const std::shared_ptr<AnimationClip> clip = state.clip;
    if (!clip) return;
    const uint64_t epoch = _epoch;
    clip->Sample(GetSceneObject(), clip->ClipTime(_stateTime));
    clip->EventsIn(from, _stateTime, [&](const AnimationEvent& e) {
        FireEvent(e.method);
        return _epoch == epoch && !IsDestroyed();
    });
}

// Every component on the object that exposes the method hears the event.
void Animator::FireEvent(std::string_view method) {
    SceneObject& object = GetSceneObject();
    bool heard = false;
    // The size and the element are read afresh on each pass because a called method may add
    // components and move the list.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        const MethodInfo* m =
            !c->IsDestroyed() && c->GetTypeInfo() ? c->GetTypeInfo()->FindMethod(method) : nullptr;
        if (!m) continue;
        heard = true;
        m->call(*c);
        // The method just called may have destroyed this animator; the components after it then no
        // longer hear the event.
        if (IsDestroyed()) return;
    }
    if (!heard)
        Log::Warning("animation event '" + std::string(method) + "' on '" + object.Path() +
                     "': no component there has a method of that name");
}

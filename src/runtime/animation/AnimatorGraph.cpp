/*
 * Holds a graph's states, transitions and parameters and finds them by name or by hash id.
 * Transitions store state indexes instead of names, so the states must be added before a
 * transition between them, and states stay in the order they were added.
 */
#include "runtime/animation/AnimatorGraph.h"

#include <stdexcept>

#include "platform/Registry.h"
#include "runtime/animation/AnimationDataReader.h"

AnimatorTransition& AnimatorTransition::When(std::string_view param, ConditionMode mode, float threshold) {
    conditions.push_back({std::string(param), Animator::StringToHash(param), mode, threshold});
    return *this;
}

int AnimatorGraph::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    _states.push_back({std::move(name), std::move(clip), speed});
    return static_cast<int>(_states.size()) - 1;
}

int AnimatorGraph::StateIndex(std::string_view name) const {
    const int index = FindState(name);
    if (index < 0) throw std::invalid_argument("no state named '" + std::string(name) + "'");
    return index;
}

AnimatorTransition& AnimatorGraph::AddTransition(std::string_view from, std::string_view to) {
    AnimatorTransition transition;
    // "any" becomes the index -1 with no lookup. Unknown names throw before anything is stored, so
    // the graph is left as it was.
    transition.from = from == AnyState ? AnimatorTransition::FromAnyState : StateIndex(from);
    transition.to = StateIndex(to);
    _transitions.push_back(std::move(transition));
    return _transitions.back();
}

void AnimatorGraph::AddParameter(std::string name, AnimatorParamKind kind, float defaultValue) {
    // The hash is taken first because the next line moves the name away.
    const int id = Animator::StringToHash(name);
    _parameters.push_back({std::move(name), id, kind, defaultValue});
}

void AnimatorGraph::SetDefaultState(std::string_view name) {
    _defaultState = StateIndex(name);
}

int AnimatorGraph::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorGraph::FindParameter(int id) const {
    for (const AnimatorParameter& p : _parameters)
        if (p.id == id) return &p;
    return nullptr;
}

std::shared_ptr<AnimatorGraph> AnimatorGraph::FromData(const DataNode& node, LoadContext& ctx) {
    // Each load gets a new reader, so its failure flag starts clear.
    return AnimationDataReader(ctx).Graph(node);
}

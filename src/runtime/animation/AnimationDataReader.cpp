/*
 * Turns a tree of data nodes into an animator graph or a single clip. A graph is read in the order
 * clips, parameters, states, default, transitions, because states look up clips by name and
 * transitions look up states and parameters. A problem is reported at its node and reading goes on
 * where it can, so one load may report several. Each report also sets a flag that is not cleared
 * again, and a graph is handed out only while that flag is clear. Clip can hand back a clip after
 * a problem inside it, so its caller has to ask Failed() as well.
 */
#include "runtime/animation/AnimationDataReader.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Registry.h"
#include "runtime/animation/AnimatedProperties.h"
#include "runtime/animation/AnimationClip.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/data/KnownKeys.h"

namespace {
// Pairs a test with the parameter kinds it can read. Int takes all four comparisons, Float only
// greater and less, so `equals` on a Float is refused.
bool Fits(ConditionMode mode, AnimatorParamKind kind) {
    switch (mode) {
        case ConditionMode::Trigger:
            return kind == AnimatorParamKind::Trigger;
        case ConditionMode::True:
        case ConditionMode::False:
            return kind == AnimatorParamKind::Bool;
        case ConditionMode::Equals:
        case ConditionMode::NotEquals:
            return kind == AnimatorParamKind::Int;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return kind == AnimatorParamKind::Int || kind == AnimatorParamKind::Float;
    }
    return false;
}
}  // namespace

// The flag stays set for the reader's whole life, so an error in one clip also makes a later Graph
// call on the same reader answer null.
void AnimationDataReader::Error(const DataNode& at, std::string message) {
    _failed = true;
    _ctx.Error(at, std::move(message));
}

bool AnimationDataReader::Keys(const DataNode& node, std::string_view place,
                               std::initializer_list<std::string_view> takes) {
    if (!node.IsMap()) {
        Error(node, "expected a map, got " + node.Describe());
        return false;
    }
    if (KnownKeys::Check(node, place, takes, _ctx)) return true;
    _failed = true;
    return false;
}

const DataNode* AnimationDataReader::Required(const DataNode& map, const char* key) {
    const DataNode* found = map.Find(key);
    if (!found) Error(map, std::string("missing '") + key + "'");
    return found;
}

// `out` is written only on success; Graph relies on that to tell a bad default name from a usable
// one.
bool AnimationDataReader::Text(const DataNode& node, std::string& out) {
    if (!node.IsScalar() || node.scalar.empty()) {
        Error(node, "expected a name, got " + node.Describe());
        return false;
    }
    out = node.scalar;
    return true;
}

// Parses as a double and checks the range before narrowing: 1e39 is a valid double but above the
// largest float, about 3.4e38, so it is reported and `out` keeps its value.
bool AnimationDataReader::Number(const DataNode& node, float& out) {
    double v = 0;
    if (!FieldParse::Number(node, v)) {
        Error(node, "expected a number, got " + node.Describe());
        return false;
    }
    if (!FieldParse::FitsIn<float>(v)) {
        Error(node,
              "value " + node.scalar + " is out of range for a float (" + FieldParse::RangeOf<float>() + ")");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool AnimationDataReader::Flag(const DataNode& node, bool& out) {
    if (!FieldParse::Bool(node, out)) {
        Error(node, "expected true or false, got " + node.Describe());
        return false;
    }
    return true;
}

// A missing or null key counts as an empty list and is no error here. A null answer can also mean
// a reported wrong type, so callers skip the section, or add their own error where entries are
// required.
const DataNode* AnimationDataReader::List(const DataNode& map, const char* key) {
    const DataNode* list = map.Find(key);
    if (!list || list->IsNull()) return nullptr;
    if (!list->IsList()) {
        Error(*list, std::string("expected a list of ") + key + ", got " + list->Describe());
        return nullptr;
    }
    return list;
}

// ---- graphs ----------------------------------------------------------------------------------------

std::shared_ptr<AnimatorGraph> AnimationDataReader::Graph(const DataNode& node) {
    if (!Keys(node, "in an animator graph",
              {"kind", "name", "parameters", "states", "default", "transitions", "clips"}))
        return nullptr;
    auto graph = std::make_shared<AnimatorGraph>();
    // Clips are collected here so that States can find them by name. The graph itself holds clips
    // only through its states.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    if (const DataNode* list = List(node, "clips"))
        for (const DataNode& item : list->items)
            if (auto clip = Clip(item)) clips.push_back(std::move(clip));
    if (const DataNode* list = List(node, "parameters")) Parameters(*list, *graph);
    const DataNode* states = List(node, "states");
    if (!states || states->items.empty()) {
        Error(node, "a graph needs at least one state");
        return nullptr;
    }
    States(*states, clips, *graph);
    if (const DataNode* def = node.Find("default")) {
        // `name` stays empty when Text fails, so neither branch below acts on it. The lookup comes
        // first because SetDefaultState throws for an unknown name.
        std::string name;
        if (Text(*def, name) && graph->FindState(name) < 0)
            Error(*def, "no state named '" + name + "'");
        else if (!name.empty())
            graph->SetDefaultState(name);
    }
    if (const DataNode* list = List(node, "transitions"))
        for (const DataNode& item : list->items) Transition(item, *graph);
    return _failed ? nullptr : graph;
}

void AnimationDataReader::Parameters(const DataNode& list, AnimatorGraph& graph) {
    for (const DataNode& item : list.items) {
        if (!Keys(item, "in a parameter", {"name", "type", "default"})) continue;
        const DataNode* name = Required(item, "name");
        const DataNode* type = Required(item, "type");
        std::string paramName;
        if (!name || !type || !Text(*name, paramName)) continue;
        // The lookup is by hash, as the animator's own lookups are, so two names with the same
        // hash also count as one parameter.
        if (graph.FindParameter(Animator::StringToHash(paramName))) {
            Error(*name, "parameter '" + paramName + "' is declared twice");
            continue;
        }
        const std::optional<AnimatorParamKind> kind =
            type->IsScalar() ? EnumFromName<AnimatorParamKind>(type->scalar) : std::nullopt;
        if (!kind) {
            Error(*type,
                  "expected one of " + EnumNameList<AnimatorParamKind>() + ", got " + type->Describe());
            continue;
        }
        // Every kind keeps its default as a float: a Bool stores 1 or 0, and a parameter without a
        // default starts at 0.
        float value = 0.0f;
        if (const DataNode* def = item.Find("default")) {
            bool flag = false;
            if (*kind == AnimatorParamKind::Bool) {
                if (!Flag(*def, flag)) continue;
                value = flag ? 1.0f : 0.0f;
            } else if (*kind == AnimatorParamKind::Trigger) {
                Error(*def, "a trigger has no default");
                continue;
            } else if (!Number(*def, value)) {
                continue;
            } else if (*kind == AnimatorParamKind::Int && value != std::floor(value)) {
                // 2.5 has the floor 2 and is refused; 3 equals its floor and passes.
                Error(*def, "expected an integer, got " + def->Describe());
                continue;
            } else if (*kind == AnimatorParamKind::Int && !FieldParse::FitsIn<int>(value)) {
                // A whole number can still be too big: 3000000000 lies above the int limit of
                // 2147483647. It is caught here because the animator casts the default to int
                // without a check.
                Error(*def, "value " + DataNode::Excerpt(def->scalar) + " is out of range for an integer (" +
                                FieldParse::RangeOf<int>() + ")");
                continue;
            }
        }
        graph.AddParameter(paramName, *kind, value);
    }
}

void AnimationDataReader::States(const DataNode& list,
                                 const std::vector<std::shared_ptr<AnimationClip>>& clips,
                                 AnimatorGraph& graph) {
    for (const DataNode& item : list.items) {
        if (!Keys(item, "in a state", {"name", "clip", "speed"})) continue;
        const DataNode* name = Required(item, "name");
        std::string stateName;
        if (!name || !Text(*name, stateName)) continue;
        // "any" is kept for transitions that start from every state. Names must be unique because
        // FindState answers the first match, which would leave a second state out of reach by
        // name.
        if (stateName == AnimatorGraph::AnyState || graph.FindState(stateName) >= 0) {
            Error(*name, "state name '" + stateName + "' is taken");
            continue;
        }
        std::shared_ptr<AnimationClip> clip;
        if (const DataNode* clipName = item.Find("clip")) {
            std::string wanted;
            if (!Text(*clipName, wanted)) continue;
            // The graph's own clips win over assets of the same name. An unnamed clip cannot be
            // picked, since `wanted` is never empty here. The cast is unchecked and relies on
            // assets of this kind being AnimationClip objects.
            const auto local =
                std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c->Name() == wanted; });
            clip = local != clips.end() ? *local
                                        : std::static_pointer_cast<AnimationClip>(
                                              _ctx.FindAsset(AnimationClip::AssetKind, wanted));
            if (!clip) {
                Error(*clipName, "no clip named '" + wanted + "'");
                continue;
            }
        }
        float speed = 1.0f;
        // A bad speed drops the whole state, so transitions naming it are reported as well.
        if (const DataNode* s = item.Find("speed"); s && !Number(*s, speed)) continue;
        graph.AddState(stateName, std::move(clip), speed);
    }
}

void AnimationDataReader::Transition(const DataNode& node, AnimatorGraph& graph) {
    if (!Keys(node, "in a transition", {"from", "to", "when", "exitTime", "canTransitionToSelf"})) return;
    const DataNode* from = Required(node, "from");
    const DataNode* to = Required(node, "to");
    std::string fromName, toName;
    if (!from || !to || !Text(*from, fromName) || !Text(*to, toName)) return;
    // Both names are checked before AddTransition, which throws for an unknown one. "any" passes
    // only as the origin: no state can carry that name, so as a target it is reported.
    if (fromName != AnimatorGraph::AnyState && graph.FindState(fromName) < 0) {
        Error(*from, "no state named '" + fromName + "'");
        return;
    }
    if (graph.FindState(toName) < 0) {
        Error(*to, "no state named '" + toName + "'");
        return;
    }
    // The reference points into the graph's list and holds until another transition is added, so
    // the fields are filled in before the next item is read.
    AnimatorTransition& transition = graph.AddTransition(fromName, toName);
    // Without the key, or with a bad number, exitTime keeps -1, which means no waiting.
    if (const DataNode* exit = node.Find("exitTime")) Number(*exit, transition.exitTime);
    if (const DataNode* self = node.Find("canTransitionToSelf")) Flag(*self, transition.canTransitionToSelf);
    if (const DataNode* when = List(node, "when"))
        for (const DataNode& item : when->items) Condition(item, graph, transition);
}

void AnimationDataReader::Condition(const DataNode& node, const AnimatorGraph& graph,
                                    AnimatorTransition& transition) {
    if (!Keys(node, "in a condition", {"param", "is", "equals", "notEquals", "greater", "less"})) return;
    const DataNode* param = Required(node, "param");
    std::string name;
    if (!param || !Text(*param, name)) return;
    const AnimatorParameter* declared = graph.FindParameter(Animator::StringToHash(name));
    if (!declared) {
        Error(*param, "parameter '" + name + "' is not declared");
        return;
    }
    // `param: speed, greater: 0.5` has two entries and passes. Adding `less: 2` makes three and is
    // refused; a range takes two items under `when`, which must both hold.
    if (node.entries.size() != 2) {
        Error(node, "a condition names its parameter and one test: is, equals, notEquals, greater or less");
        return;
    }
    const auto& [test, value] = node.entries[0].first == "param" ? node.entries[1] : node.entries[0];
    float threshold = 0.0f;
    // The keys are checked: a test other than `is` is a comparison's name.
    const std::optional<ConditionMode> found = test != "is"       ? EnumFromName<ConditionMode>(test)
                                               : value.IsScalar() ? EnumFromName<ConditionMode>(value.scalar)
                                                                  : std::nullopt;
    // Separates the two spellings. `is: true` gives True and passes; `is: greater` finds Greater,
    // which is no `is` test, so the two sides below differ and it is refused. `greater: 0.5`
    // agrees on both sides and goes on.
    const bool isTest = found && (*found == ConditionMode::Trigger || *found == ConditionMode::True ||
                                  *found == ConditionMode::False);
    if (!found || (test == "is") != isTest) {
        Error(value, "expected trigger, true or false, got " + value.Describe());
        return;
    }
    const ConditionMode mode = *found;
    if (!isTest) {
        if (!Number(value, threshold)) return;
        if ((mode == ConditionMode::Equals || mode == ConditionMode::NotEquals) &&
            threshold != std::floor(threshold)) {
            Error(value, "expected an integer, got " + value.Describe());
            return;
        }
    }
    if (!Fits(mode, declared->kind)) {
        Error(node, "'" + test + "' does not apply to the " + EnumName(declared->kind) + " parameter '" +
                        name + "'");
        return;
    }
    transition.When(name, mode, threshold);
}

// ---- clips -----------------------------------------------------------------------------------------

std::shared_ptr<AnimationClip> AnimationDataReader::Clip(const DataNode& node) {
    if (!Keys(node, "in an animation clip", {"kind", "name", "length", "loop", "tracks", "events"}))
        return nullptr;
    std::string name;
    if (const DataNode* n = node.Find("name"); n && !Text(*n, name)) return nullptr;
    auto clip = std::make_shared<AnimationClip>(name);
    // Number writes straight into the clip, and the sign is tested only after it succeeded.
    // Without the key the clip keeps the length it was built with.
    if (const DataNode* length = node.Find("length");
        length && Number(*length, clip->_length) && clip->_length < 0)
        Error(*length, "a clip's length cannot be negative");
    if (const DataNode* loop = node.Find("loop")) Flag(*loop, clip->_loop);
    if (const DataNode* tracks = List(node, "tracks"))
        for (const DataNode& item : tracks->items) Track(item, *clip);
    if (const DataNode* events = List(node, "events")) Events(*events, *clip);
    // Errors in tracks or events do not hold the clip back; the failure flag carries them to Graph
    // or to the caller.
    return clip;
}

void AnimationDataReader::Track(const DataNode& node, AnimationClip& clip) {
    if (!Keys(node, "in a track", {"path", "property", "keys"})) return;
    std::string path, property;
    if (const DataNode* p = node.Find("path"); p && !p->IsNull() && !Text(*p, path)) return;
    const DataNode* prop = Required(node, "property");
    if (!prop || !Text(*prop, property)) return;
    std::string_view argument;
    const AnimatedProperty* binding = AnimatedProperties::Find(property, argument);
    if (!binding) {
        Error(*prop, "no animated property named '" + property + "'");
        return;
    }
    const DataNode* keys = List(node, "keys");
    if (!keys || keys->items.empty()) {
        Error(node, "a track needs at least one key");
        return;
    }
    AnimationTrack& track = clip.TrackFor(path, property);
    for (const DataNode& key : keys->items) {
        // One time plus `width` values: for a width of 3, [0.5, 1, 2, 3] has four items and
        // passes.
        if (!key.IsList() || static_cast<int>(key.items.size()) != binding->width + 1) {
            Error(key, "a '" + property + "' key is [time, " + std::to_string(binding->width) +
                           " values], got " + key.Describe());
            continue;
        }
        AnimationKey k;
        bool ok = Number(key.items[0], k.time);
        // Number is called before `&& ok`, so every bad number in a key is reported, not just the
        // first.
        for (int i = 0; i < binding->width; ++i)
            ok = Number(key.items[static_cast<size_t>(i) + 1], k.value[i]) && ok;
        if (ok && k.time < 0) Error(key.items[0], "a key's time cannot be negative");
        if (ok) track.keys.push_back(k);
    }
    // Keys may be written in any order. Those with equal times keep the order they were added in,
    // which a plain sort would not promise.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
}

void AnimationDataReader::Events(const DataNode& list, AnimationClip& clip) {
    for (const DataNode& item : list.items) {
        if (!Keys(item, "in an event", {"time", "method"})) continue;
        const DataNode* time = Required(item, "time");
        const DataNode* method = Required(item, "method");
        float t = 0.0f;
        std::string name;
        // Required has already run for both keys, so two missing keys give two errors; the values
        // are read only when both are there.
        if (!time || !method || !Number(*time, t) || !Text(*method, name)) continue;
        if (t < 0) {
            Error(*time, "an event's time cannot be negative");
            continue;
        }
        clip.Event(t, name);
    }
}

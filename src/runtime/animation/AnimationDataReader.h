#pragma once

// Reads animator graphs and clips from data nodes. Every problem is reported to the load context
// at its node; nothing is returned if there was one.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AnimationClip;
class AnimatorGraph;
struct AnimatorTransition;
struct DataNode;
class LoadContext;

class AnimationDataReader {
public:
    explicit AnimationDataReader(LoadContext& ctx) : _ctx(ctx) {}

    std::shared_ptr<AnimatorGraph> Graph(const DataNode& node);
    std::shared_ptr<AnimationClip> Clip(const DataNode& node);
    bool Failed() const { return _failed; }

private:
    // A map whose keys are all ones `place` takes ("in a state").
    bool Keys(const DataNode& node, std::string_view place, std::initializer_list<std::string_view> takes);
    const DataNode* Required(const DataNode& map, const char* key);
    bool Text(const DataNode& node, std::string& out);
    bool Number(const DataNode& node, float& out);
    bool Flag(const DataNode& node, bool& out);
    const DataNode* List(const DataNode& map, const char* key);

    void Parameters(const DataNode& list, AnimatorGraph& graph);
    void States(const DataNode& list, const std::vector<std::shared_ptr<AnimationClip>>& clips,
                AnimatorGraph& graph);
    void Transition(const DataNode& node, AnimatorGraph& graph);
    void Condition(const DataNode& node, const AnimatorGraph& graph, AnimatorTransition& transition);
    void Track(const DataNode& node, AnimationClip& clip);
    void Events(const DataNode& list, AnimationClip& clip);

    void Error(const DataNode& at, std::string message);

    LoadContext& _ctx;
    bool _failed = false;
};

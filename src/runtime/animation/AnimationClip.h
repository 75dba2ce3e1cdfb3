#pragma once

// A clip: keyframed tracks of object properties, blended linearly between keys, and events that
// call a named method on the animated object. Clips live in graph files or as their own
// "AnimationClip" assets.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AnimatedProperty;
struct DataNode;
class LoadContext;
class SceneObject;

struct AnimationKey {
    float time = 0.0f;
    float value[4] = {};
};

struct AnimationTrack {
    std::string path;                // child path from the animated object; empty = the object itself
    std::string property;            // "localPosition", "material._Tint", ... (see AnimatedProperties)
    std::vector<AnimationKey> keys;  // sorted by time
    const AnimatedProperty* binding = nullptr;
    std::string argument;  // the part of the property after its first dot
};

struct AnimationEvent {
    float time = 0.0f;
    std::string method;  // a method the object's components expose by name
};

class AnimationClip {
public:
    static constexpr const char* AssetKind = "AnimationClip";

    explicit AnimationClip(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    // The given length, or else the time of the last key or event.
    float Length() const;
    void SetLength(float seconds) { _length = seconds; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Adds a key to the track of (path, property), making the track on first use; keys stay
    // sorted. Throws std::invalid_argument for an unknown property or a value of the wrong width.
    AnimationClip& Key(std::string_view path, std::string_view property, float time,
                       std::initializer_list<float> value);
    AnimationClip& Event(float time, std::string method);

    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // Where in the clip a state that has played for `playTime` seconds is: wrapped when looping,
    // held at the end otherwise.
    float ClipTime(float playTime) const;
    // Writes every track's value at clip time `time` onto `root` and the children its tracks name.
    void Sample(SceneObject& root, float time) const;
    // The events passed while play time goes from `from` (excluded) to `to` (included), in time
    // order, repeated on every cycle of a looping clip; `fire` returns false to stop.
    void EventsIn(float from, float to, const std::function<bool(const AnimationEvent&)>& fire) const;

    // Reads {name, length, loop, tracks: [{path, property, keys: [[t, v...], ...]}], events: [{time,
    // method}]}.
    static std::shared_ptr<AnimationClip> FromData(const DataNode& node, LoadContext& ctx);

private:
    friend class AnimationDataReader;
    AnimationTrack& TrackFor(std::string_view path, std::string_view property);

    std::string _name;
    float _length = -1.0f;  // negative: from the keys and events
    bool _loop = false;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;  // sorted by time
};

/*
 * Holds keyframe tracks and timed events, and works out what a clip writes at a given moment and
 * which events a stretch of play time crosses. Key and Event insert in time order, which the
 * searches and the length calculation rely on. Sample takes clip time, which ClipTime derives from
 * play time, while EventsIn takes play time and unrolls the loops itself.
 */
#include "runtime/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "runtime/animation/AnimatedProperties.h"
#include "runtime/animation/AnimationDataReader.h"

namespace {
// A huge frame time on a tiny looping clip would otherwise fire its events millions of times.
constexpr long long MaxCyclesPerStep = 64;

// Needs at least one key and a resolved binding. Before the first key and from the last key on,
// the nearest key's value is held.
void ValueAt(const AnimationTrack& track, float time, float* out) {
    const std::vector<AnimationKey>& keys = track.keys;
    const int width = track.binding->width;
    // Finds the first key strictly after time, so among keys at the same time the last one added
    // counts.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    if (next == keys.begin() || next == keys.end()) {
        const AnimationKey& held = next == keys.begin() ? keys.front() : keys.back();
        std::copy_n(held.value, width, out);
        return;
    }
    const AnimationKey& a = *(next - 1);
    const AnimationKey& b = *next;
    const float span = b.time - a.time;
    // Keys of 10 at 1 s and 20 at 3 s give f = 0.25 at 1.5 s, hence 12.5. A stepped track keeps f
    // at 0 and so holds the earlier key.
    const float f = track.binding->stepped || span <= 0.0f ? 0.0f : (time - a.time) / span;
    for (int i = 0; i < width; ++i) out[i] = std::lerp(a.value[i], b.value[i], f);
}
}  // namespace

float AnimationClip::Length() const {
    if (_length >= 0.0f) return _length;
    float length = 0.0f;
    for (const AnimationTrack& track : _tracks)
        if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
    if (!_events.empty()) length = std::max(length, _events.back().time);
    return length;
}

// The reference points into _tracks and lasts only until another track is added. An unknown
// property throws before anything is stored.
AnimationTrack& AnimationClip::TrackFor(std::string_view path, std::string_view property) {
    for (AnimationTrack& track : _tracks)
        if (track.path == path && track.property == property) return track;
    AnimationTrack track;
    track.path = path;
    track.property = property;
    std::string_view argument;
    track.binding = AnimatedProperties::Find(property, argument);
    if (!track.binding)
        throw std::invalid_argument("no animated property named '" + std::string(property) + "'");
    track.argument = argument;
    _tracks.push_back(std::move(track));
    return _tracks.back();
}

AnimationClip& AnimationClip::Key(std::string_view path, std::string_view property, float time,
                                  std::initializer_list<float> value) {
    AnimationTrack& track = TrackFor(path, property);
    if (static_cast<int>(value.size()) != track.binding->width)
        throw std::invalid_argument("'" + track.property + "' takes " + std::to_string(track.binding->width) +
                                    " values per key");
    AnimationKey key;
    key.time = time;
    std::copy(value.begin(), value.end(), key.value);
    // A key at an already used time goes after the existing one, so two such keys make a jump.
    const auto at = std::upper_bound(track.keys.begin(), track.keys.end(), time,
                                     [](float t, const AnimationKey& k) { return t < k.time; });
    track.keys.insert(at, key);
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string method) {
    const auto at = std::upper_bound(_events.begin(), _events.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, AnimationEvent{time, std::move(method)});
    return *this;
}

float AnimationClip::ClipTime(float playTime) const {
    const float length = Length();
    // With length 2, play time 5 maps to 1 and exactly 4 maps to 0, the start. A zero length skips
    // fmod, which would return NaN.
    if (_loop && length > 0.0f) return std::fmod(playTime, length);
    return std::min(playTime, length);
}

void AnimationClip::Sample(SceneObject& root, float time) const {
    float value[4] = {};
    for (const AnimationTrack& track : _tracks) {
        if (track.keys.empty()) continue;
        Transform* target = root.GetTransform().Find(track.path);
        // A track whose child is absent is skipped, and the others still apply.
        if (!target) continue;
        ValueAt(track, time, value);
        track.binding->apply(target->GetSceneObject(), track.argument, value);
    }
}

// Since from is excluded and to included, steps that start where the previous one ended fire each
// event once.
void AnimationClip::EventsIn(float from, float to,
                             const std::function<bool(const AnimationEvent&)>& fire) const {
    if (_events.empty()) return;
    const float length = Length();
    // A looping clip of zero length is handled as a single pass, as the cycle numbers below divide
    // by length.
    if (!_loop || length <= 0.0f) {
        for (const AnimationEvent& e : _events)
            if (e.time > from && e.time <= to && !fire(e)) return;
        return;
    }
    // A negative start means the state was just entered: cycle 0 and events at time 0 count.
    const long long first = from < 0.0f ? 0 : static_cast<long long>(std::floor(from / length));
    // When the cap applies, events of the cycles beyond it are dropped for this step.
    const long long last =
        std::min(static_cast<long long>(std::floor(to / length)), first + MaxCyclesPerStep);
    // With length 2, an event at 0.5 and a step from 1.5 to 4.7, cycles 0 to 2 place it at 0.5,
    // 2.5 and 4.5, and the last two fire.
    for (long long cycle = first; cycle <= last; ++cycle) {
        const double base = static_cast<double>(cycle) * length;
        for (const AnimationEvent& e : _events) {
            const double t = base + e.time;
            if (t > from && t <= to && !fire(e)) return;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::FromData(const DataNode& node, LoadContext& ctx) {
    AnimationDataReader reader(ctx);
    auto clip = reader.Clip(node);
    // A failed read discards the partly built clip.
    return reader.Failed() ? nullptr : clip;
}

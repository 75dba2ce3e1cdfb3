/*
 * Builds each named sound as a buffer of samples from a few layered generators. A maker allocates
 * a silent Tone of fixed length, and Sweep, NoiseBurst and Note add their layers into it, each
 * shaped by Envelope. Make finds the maker by the name's position in SoundNames, runs it and
 * clamps the result. Nothing is kept between calls, and the noise starts from a fixed state, so a
 * name gives the same samples each time.
 */
#include "app/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace {

constexpr float Tau = 6.2831853f;
// The order must match the makers array in Make, which is looked up by the same index.
constexpr std::string_view SoundNames[] = {"boing",   "hit",     "thud",     "munch", "gobig",
                                           "inflate", "yay",     "confetti", "nay",   "deflate",
                                           "whistle", "airhorn", "crowd"};

// A small fixed noise source, so every run makes the same sounds.
class Noise {
public:
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, and the
        // subtraction shifts that to -1 to just under 1.
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t _state = 12345u;
};

struct Tone {
    std::vector<float> samples;
    // Starts silent because the generators add to what is there. 0.45 seconds gives 19845 samples.
    explicit Tone(float seconds) : samples(static_cast<size_t>(seconds * SoundSynth::SampleRate), 0.0f) {}
    float Seconds(size_t i) const { return static_cast<float>(i) / SoundSynth::SampleRate; }
    float Length() const { return static_cast<float>(samples.size()) / SoundSynth::SampleRate; }
};

// Rises in a line from 0 to 1 over the attack, then falls in a line to 0 at length. With attack
// 0.01 and length 0.45, t = 0.005 gives 0.5 and so does t = 0.23. The small floor avoids a
// division by zero when length equals attack.
float Envelope(float t, float attack, float length) {
    if (t < attack) return t / attack;
    return std::max(0.0f, 1.0f - (t - attack) / std::max(length - attack, 1e-4f));
}

// Phase counts whole cycles, so only its fraction matters: 0.25 gives 1 and 0.75 gives -1.
float Square(float phase) {
    return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
}

float Saw(float phase) {
    return 2.0f * std::fmod(phase, 1.0f) - 1.0f;
}

// A sweep from f0 to f1 Hz with an optional wobble; `wave` shapes one cycle from its phase.
template <class Wave>
void Sweep(Tone& tone, float f0, float f1, float wobble, float wobbleHz, float gain, Wave wave) {
    float phase = 0.0f;
    const float length = tone.Length();
    for (size_t i = 0; i < tone.samples.size(); ++i) {
        const float t = tone.Seconds(i);
        const float f = f0 + (f1 - f0) * (t / length) + wobble * std::sin(Tau * wobbleHz * t);
        // The phase is summed step by step rather than computed as f * t, so the wave stays
        // continuous while the frequency moves. At 441 Hz each sample adds 0.01 of a cycle.
        phase += f / SoundSynth::SampleRate;
        tone.samples[i] += gain * Envelope(t, 0.01f, length) * wave(phase);
    }
}

const auto Sine = [](float phase) { return std::sin(Tau * phase); };

// Adds noise from start for length seconds; whatever reaches past the tone's end is cut off.
// Smoothing sets how far the output follows each new noise value: 1 passes it unchanged, and
// smaller values dull the sound. At 0.5, a value of 0.8 moves low from 0 to 0.4.
void NoiseBurst(Tone& tone, float start, float length, float gain, float smoothing) {
    Noise noise;
    float low = 0.0f;
    for (size_t i = 0; i < tone.samples.size(); ++i) {
        const float t = tone.Seconds(i) - start;
        if (t < 0.0f || t > length) continue;
        low += (noise.Next() - low) * smoothing;
        tone.samples[i] += gain * Envelope(t, 0.005f, length) * low;
    }
}

void Note(Tone& tone, float start, float length, float hz, float gain) {
    for (size_t i = 0; i < tone.samples.size(); ++i) {
        const float t = tone.Seconds(i) - start;
        if (t < 0.0f || t > length) continue;
        // The quieter second sine, an octave up, makes the note less plain than a pure tone.
        const float wave = std::sin(Tau * hz * t) + 0.3f * std::sin(2.0f * Tau * hz * t);
        tone.samples[i] += gain * Envelope(t, 0.01f, length) * wave;
    }
}

std::vector<float> Boing() {
    Tone t(0.45f);
    Sweep(t, 520.0f, 140.0f, 60.0f, 18.0f, 0.6f, Sine);
    return t.samples;
}

std::vector<float> Hit() {
    Tone t(0.18f);
    NoiseBurst(t, 0.0f, 0.12f, 0.7f, 0.5f);
    Sweep(t, 180.0f, 60.0f, 0.0f, 0.0f, 0.7f, Sine);
    return t.samples;
}

std::vector<float> Thud() {
    Tone t(0.25f);
    Sweep(t, 110.0f, 45.0f, 0.0f, 0.0f, 0.9f, Sine);
    NoiseBurst(t, 0.0f, 0.05f, 0.3f, 0.08f);
    return t.samples;
}

std::vector<float> Munch() {
    Tone t(0.28f);
    // The bursts start at 0, 0.09 and 0.18 seconds and last 0.05 each, so there are gaps between
    // them and the last ends inside the tone.
    for (int k = 0; k < 3; ++k) NoiseBurst(t, 0.09f * static_cast<float>(k), 0.05f, 0.6f, 0.25f);
    return t.samples;
}

std::vector<float> GoBig() {
    Tone t(0.6f);
    Sweep(t, 200.0f, 800.0f, 0.0f, 0.0f, 0.3f, Square);
    return t.samples;
}

std::vector<float> Inflate() {
    Tone t(0.55f);
    NoiseBurst(t, 0.0f, 0.55f, 0.35f, 0.05f);
    Sweep(t, 150.0f, 420.0f, 8.0f, 30.0f, 0.4f, Sine);
    return t.samples;
}

std::vector<float> Yay() {
    Tone t(0.9f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // Notes start 0.11 seconds apart and last 0.5, so they overlap; the last ends at 0.83, within
    // the 0.9 of the tone.
    for (int k = 0; k < 4; ++k) Note(t, 0.11f * static_cast<float>(k), 0.5f, notes[k], 0.3f);
    return t.samples;
}

std::vector<float> Confetti() {
    Tone t(0.9f);
    Noise noise;
    for (int k = 0; k < 14; ++k) {
        const float start = 0.05f * static_cast<float>(k) + 0.02f * noise.Next();
        // The random shift can make the first start negative, which would skip the note's attack,
        // so it is held at 0. Pitches fall between 900 and 2700 Hz.
        Note(t, std::max(start, 0.0f), 0.07f, 1800.0f + 900.0f * noise.Next(), 0.12f);
    }
    NoiseBurst(t, 0.0f, 0.15f, 0.3f, 0.6f);
    return t.samples;
}

std::vector<float> Nay() {
    Tone t(0.9f);
    Tone first(0.35f), second(0.55f);
    Sweep(first, 330.0f, 310.0f, 6.0f, 6.0f, 0.3f, Saw);
    Sweep(second, 290.0f, 220.0f, 8.0f, 6.0f, 0.3f, Saw);
    // The two parts are laid end to end: 15435 and 24255 samples fill the tone's 39690.
    // Lengthening either part without the tone would write past its end.
    std::copy(first.samples.begin(), first.samples.end(), t.samples.begin());
    std::copy(second.samples.begin(), second.samples.end(),
              t.samples.begin() + static_cast<long>(first.samples.size()));
    return t.samples;
}

std::vector<float> Deflate() {
    Tone t(0.7f);
    Sweep(t, 420.0f, 90.0f, 25.0f, 22.0f, 0.35f, Square);
    NoiseBurst(t, 0.0f, 0.7f, 0.2f, 0.1f);
    return t.samples;
}

std::vector<float> Whistle() {
    Tone t(0.6f);
    Sweep(t, 2500.0f, 2450.0f, 120.0f, 28.0f, 0.35f, Sine);
    return t.samples;
}

std::vector<float> Airhorn() {
    Tone t(1.0f);
    // Three saw waves form a chord; at 0.16 each they peak at no more than 0.48 together.
    for (const float hz : {233.0f, 293.7f, 349.2f}) Sweep(t, hz, hz * 0.98f, 1.5f, 5.0f, 0.16f, Saw);
    return t.samples;
}

std::vector<float> Crowd() {
    Tone t(1.6f);
    Noise noise;
    float low = 0.0f;
    for (size_t i = 0; i < t.samples.size(); ++i) {
        const float s = t.Seconds(i);
        low += (noise.Next() - low) * 0.12f;
        // Half a sine over the whole length: silent at the start, loudest at 0.8 seconds and
        // silent again at the end.
        const float swell = std::sin(Pi * s / t.Length());
        const float murmur = 0.7f + 0.3f * std::sin(Tau * 3.0f * s);
        t.samples[i] = 0.6f * swell * murmur * low;
    }
    return t.samples;
}

}  // namespace

std::span<const std::string_view> SoundSynth::Names() {
    return SoundNames;
}

std::vector<float> SoundSynth::Make(std::string_view name) {
    using Maker = std::vector<float> (*)();
    const Maker makers[] = {Boing,    Hit, Thud,    Munch,   GoBig,   Inflate, Yay,
                            Confetti, Nay, Deflate, Whistle, Airhorn, Crowd};
    for (size_t i = 0; i < std::size(SoundNames); ++i)
        if (SoundNames[i] == name) {
            std::vector<float> samples = makers[i]();
            // Layers can add up past full scale, so the range is enforced here for all the makers.
            for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
            return samples;
        }
    return {};
}

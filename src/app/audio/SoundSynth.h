#pragma once
#include <span>
#include <string_view>
#include <vector>

// Every sound the game names, made from oscillators and noise at start (the game ships no sound
// files). Samples are mono floats in -1..1.
class SoundSynth {
public:
    static constexpr int SampleRate = 44100;

    // The names the game plays.
    static std::span<const std::string_view> Names();
    // The sound of that name; empty for a name the game never plays.
    static std::vector<float> Make(std::string_view name);
};

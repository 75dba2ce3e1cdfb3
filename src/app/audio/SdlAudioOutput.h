#pragma once
#include <SDL.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/services/SoundOutput.h"

// Plays the game's named sounds through SDL audio: each is synthesised once at start and mixed
// with whatever else is playing. Where no audio device can be opened the game plays on in
// silence; Play then does nothing.
class SdlAudioOutput final : public SoundOutput {
public:
    static constexpr int MaxVoices = 16;
    static constexpr float MasterGain = 0.5f;

    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool HasDevice() const { return _device != 0; }
    void Play(std::string_view soundName) override;
    // Sounds playing right now.
    int PlayingCount();

    // The synthesised sound of that name (empty for an unknown name).
    const std::vector<float>& Samples(std::string_view name) const;

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        size_t at = 0;
    };
    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int count);

    std::unordered_map<std::string, std::vector<float>> _sounds;
    std::array<Voice, MaxVoices> _voices{};
    SDL_AudioDeviceID _device = 0;
    bool _ownsSubsystem = false;
};

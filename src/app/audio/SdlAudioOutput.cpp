/*
 * Mixes named sounds into SDL's audio stream through a fixed set of voices. The constructor
 * synthesises the sounds and then opens the device; Play points a voice at one of them, and SDL's
 * callback adds up the active voices and frees those that finish. The callback runs on SDL's audio
 * thread and shares _voices with the callers, so Play and PlayingCount hold the device lock while
 * they touch it.
 */
#include "app/audio/SdlAudioOutput.h"

#include <algorithm>
#include <cstdio>

#include "app/audio/SoundSynth.h"

namespace {
const std::vector<float> Silence;
constexpr int BufferFrames = 1024;
}  // namespace

SdlAudioOutput::SdlAudioOutput() {
    // Filled before the device starts and left unchanged afterwards, because voices keep pointers
    // to these vectors.
    for (const std::string_view name : SoundSynth::Names())
        _sounds[std::string(name)] = SoundSynth::Make(name);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "belly-rumble: no sound (%s); playing on in silence\n", SDL_GetError());
        return;
    }
    _ownsSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = SoundSynth::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = BufferFrames;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // No changes to the spec are allowed, so SDL converts for the hardware and the callback gets
    // mono floats.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (_device == 0) {
        std::fprintf(stderr, "belly-rumble: no sound device (%s); playing on in silence\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing the device stops the callback before the voices and sounds it reads are destroyed.
    if (_device) SDL_CloseAudioDevice(_device);
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const std::vector<float>& SdlAudioOutput::Samples(std::string_view name) const {
    const auto it = _sounds.find(std::string(name));
    return it == _sounds.end() ? Silence : it->second;
}

void SdlAudioOutput::Play(std::string_view soundName) {
    const std::vector<float>& samples = Samples(soundName);
    if (!_device || samples.empty()) return;
    SDL_LockAudioDevice(_device);
    // A free voice, or else the one nearest its end.
    Voice* pick = &_voices[0];
    for (Voice& v : _voices) {
        if (!v.samples) {
            pick = &v;
            break;
        }
        // pick has samples here, since a free first voice would have ended the loop. With 300 and
        // 50 samples left, the second voice is replaced.
        if (v.samples->size() - v.at < pick->samples->size() - pick->at) pick = &v;
    }
    *pick = {&samples, 0};
    SDL_UnlockAudioDevice(_device);
}

int SdlAudioOutput::PlayingCount() {
    if (!_device) return 0;
    SDL_LockAudioDevice(_device);
    const int count = static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.samples; }));
    SDL_UnlockAudioDevice(_device);
    return count;
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int length) {
    static_cast<SdlAudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream),
                                            length / static_cast<int>(sizeof(float)));
}

void SdlAudioOutput::Mix(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    for (Voice& v : _voices) {
        if (!v.samples) continue;
        const size_t n = std::min(static_cast<size_t>(count), v.samples->size() - v.at);
        for (size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.at + i] * MasterGain;
        v.at += n;
        if (v.at >= v.samples->size()) v = {};
    }
    // Three voices at full scale add up to 1.5 after the gain, so the sum is held to 1.
    for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// The game's sounds are made at start and mixed through SDL audio; without a device the game
// plays on in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "app/audio/SdlAudioOutput.h"
#include "app/audio/SoundSynth.h"
#include "platform/Audio.h"
#include "runtime/core/Host.h"
#include "runtime/services/SoundRecorder.h"

namespace {

// SDL's audio driver for one test: "dummy" plays into nothing at real speed; a name SDL does not
// know leaves the game without a device.
class AudioDriver {
public:
    // Must be made before the SdlAudioOutput, since SDL looks at the variable when audio is
    // started. The 1 replaces a value already set.
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SoundSynth, EverySoundTheGameNamesIsMadeAudibleShortAndItsOwn) {
    const std::string names[] = {"boing",    "hit", "thud",    "munch",   "gobig",   "inflate", "yay",
                                 "confetti", "nay", "deflate", "whistle", "airhorn", "crowd"};
    // Collects distinct lengths as a cheap sign that the names do not share one sound. At least 8
    // of the 13 must differ, so a few may be equally long.
    std::set<size_t> lengths;
    for (const std::string& name : names) {
        const std::vector<float> samples = SoundSynth::Make(name);
        ASSERT_FALSE(samples.empty()) << name;
        float peak = 0.0f;
        for (const float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << name << " is audible";
        EXPECT_LE(peak, 1.0f) << name << " does not clip";
        // Twice the sample rate is two seconds of sound.
        EXPECT_LT(samples.size(), static_cast<size_t>(2 * SoundSynth::SampleRate)) << name << " is short";
        EXPECT_LT(std::fabs(samples.back()), 0.05f) << name << " ends without a click";
        lengths.insert(samples.size());
    }
    EXPECT_GE(lengths.size(), 8u) << "the sounds are not one sound";
    EXPECT_TRUE(SoundSynth::Make("no such sound").empty());
}

TEST(SdlAudioOutput, ASoundThePlayedGameNamesIsMixedIn) {
    AudioDriver driver("dummy");
    Host host{HostOptions::Headless()};
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.HasDevice());
    host.System<SoundRecorder>()->SetOutput(&audio);
    Audio::Play("boing");
    Audio::Play("no such sound");
    // The unknown name has no samples and takes no voice, so only the first sound counts.
    EXPECT_EQ(audio.PlayingCount(), 1);
    // With one sound already playing, twenty more must settle at exactly MaxVoices rather than
    // grow past it.
    for (int i = 0; i < 20; ++i) Audio::Play("hit");
    EXPECT_EQ(audio.PlayingCount(), SdlAudioOutput::MaxVoices) << "the oldest voices make room";
    // The audio object is declared after the host and destroyed before it, so it is detached first
    // to leave the recorder no pointer to a dead output.
    host.System<SoundRecorder>()->SetOutput(nullptr);
}

TEST(SdlAudioOutput, WithoutADeviceTheGamePlaysOnSilently) {
    AudioDriver driver("no-such-driver");
    Host host{HostOptions::Headless()};
    SdlAudioOutput audio;
    EXPECT_FALSE(audio.HasDevice());
    host.System<SoundRecorder>()->SetOutput(&audio);
    Audio::Play("yay");
    EXPECT_EQ(audio.PlayingCount(), 0);
    // Recording does not depend on the output, so tests and runs without sound can still see what
    // was played.
    EXPECT_EQ(host.System<SoundRecorder>()->Played().size(), 1u) << "still recorded";
    EXPECT_FALSE(audio.Samples("yay").empty()) << "made anyway";
    host.System<SoundRecorder>()->SetOutput(nullptr);
}

}  // namespace

// Named sounds and haptic pulses: recorded per host, and handed to a plugged-in output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "runtime/core/Host.h"
#include "runtime/services/HapticsOutput.h"
#include "runtime/services/HapticsRecorder.h"
#include "runtime/services/SoundOutput.h"
#include "runtime/services/SoundRecorder.h"

namespace {

// What the app plugs in: here it only writes down what reached it.
class ListeningSpeaker final : public SoundOutput {
public:
    void Play(std::string_view soundName) override { heard.emplace_back(soundName); }
    std::vector<std::string> heard;
};

class ListeningPad final : public HapticsOutput {
public:
    void Pulse(HapticKind kind) override { felt.push_back(kind); }
    std::vector<HapticKind> felt;
};

TEST(SoundAndHaptics, AreRecordedInOrderRepeatsIncluded) {
    Host host(HostOptions::Headless());
    Audio::Play("Eat");
    Audio::Play("Push");
    Audio::Play("Eat");
    Haptics::Pulse(HapticKind::Selection);
    Haptics::Pulse(HapticKind::RigidImpact);
    Haptics::Pulse(HapticKind::Selection);
    EXPECT_EQ(host.System<SoundRecorder>()->Played(), (std::vector<std::string>{"Eat", "Push", "Eat"}));
    EXPECT_EQ(
        host.System<HapticsRecorder>()->Pulses(),
        (std::vector<HapticKind>{HapticKind::Selection, HapticKind::RigidImpact, HapticKind::Selection}));
}

TEST(SoundAndHaptics, APluggedInOutputGetsEachOneBesidesTheRecord) {
    Host host(HostOptions::Headless());
    ListeningSpeaker speaker;
    ListeningPad pad;
    host.System<SoundRecorder>()->SetOutput(&speaker);
    host.System<HapticsRecorder>()->SetOutput(&pad);
    Audio::Play("Win");
    Haptics::Pulse(HapticKind::MediumImpact);
    host.System<SoundRecorder>()->SetOutput(nullptr);
    host.System<HapticsRecorder>()->SetOutput(nullptr);
    Audio::Play("Lose");
    Haptics::Pulse(HapticKind::LightImpact);
    EXPECT_EQ(speaker.heard, (std::vector<std::string>{"Win"}));
    EXPECT_EQ(pad.felt, (std::vector<HapticKind>{HapticKind::MediumImpact}));
    EXPECT_EQ(host.System<SoundRecorder>()->Played().size(), 2u);
    EXPECT_EQ(host.System<HapticsRecorder>()->Pulses().size(), 2u);
}

TEST(SoundAndHaptics, EachHostStartsWithAnEmptyRecord) {
    {
        Host first(HostOptions::Headless());
        Audio::Play("Eat");
        Haptics::Pulse(HapticKind::LightImpact);
    }
    Audio::Play("Nobody hears this");  // no host: nothing to do, and nothing breaks
    Host second(HostOptions::Headless());
    EXPECT_TRUE(second.System<SoundRecorder>()->Played().empty());
    EXPECT_TRUE(second.System<HapticsRecorder>()->Pulses().empty());
}

}  // namespace

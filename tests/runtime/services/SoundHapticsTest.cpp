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
#include "support/AllocCounter.h"

namespace {

// What the app plugs in: here it only writes down what reached it.
class ListeningSpeaker final : public SoundOutput {
public:
    // The name arrives as a view, so it is copied into a string of its own that stays valid after
    // the call.
    void Play(std::string_view soundName) override { heard.emplace_back(soundName); }
    std::vector<std::string> heard;
};

// The haptic counterpart of ListeningSpeaker; it stores each pulse kind in order of arrival.
class ListeningPad final : public HapticsOutput {
public:
    void Pulse(HapticKind kind) override { felt.push_back(kind); }
    std::vector<HapticKind> felt;
};

TEST(SoundAndHaptics, AreRecordedInOrderRepeatsIncluded) {
    Host host(HostOptions::Headless());
    // The static calls are not told which host to use; they reach the one alive at the moment,
    // whose recorders are read below.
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
    // The recorders are handed addresses of local objects. These are destroyed before host, so the
    // outputs are unplugged again further down.
    host.System<SoundRecorder>()->SetOutput(&speaker);
    host.System<HapticsRecorder>()->SetOutput(&pad);
    Audio::Play("Win");
    Haptics::Pulse(HapticKind::MediumImpact);
    // Null unplugs the output but does not stop the recording: "Lose" and the light pulse miss the
    // speaker and the pad, yet both records end up with two entries.
    host.System<SoundRecorder>()->SetOutput(nullptr);
    host.System<HapticsRecorder>()->SetOutput(nullptr);
    Audio::Play("Lose");
    Haptics::Pulse(HapticKind::LightImpact);
    EXPECT_EQ(speaker.heard, (std::vector<std::string>{"Win"}));
    EXPECT_EQ(pad.felt, (std::vector<HapticKind>{HapticKind::MediumImpact}));
    EXPECT_EQ(host.System<SoundRecorder>()->Played().size(), 2u);
    EXPECT_EQ(host.System<HapticsRecorder>()->Pulses().size(), 2u);
}

// A long run keeps the latest entries, in order, in the room made up front.
TEST(SoundAndHaptics, ARecordPastItsRoomKeepsItsLatestEntriesInOrderWithoutAllocating) {
    Host host(HostOptions::Headless());
    // More than three times the reserved room, so old entries have to be dropped along the way.
    const size_t total = SoundRecorder::ReservedEntries * 3 + 7;
    std::vector<std::string> names;
    // The names are built before the AllocScope begins, because their own allocations would
    // otherwise be counted against the recorders.
    for (size_t i = 0; i < total; ++i) names.push_back(std::to_string(i));
    const HapticKind kinds[] = {HapticKind::Selection, HapticKind::LightImpact, HapticKind::RigidImpact};
    const AllocScope scope;
    for (size_t i = 0; i < total; ++i) {
        Audio::Play(names[i]);
        Haptics::Pulse(kinds[i % 3]);
    }
    // Checked right after the loop, before anything else in the test can allocate while the scope
    // is counting.
    EXPECT_EQ(scope.Allocations(), 0u);
    const auto& played = host.System<SoundRecorder>()->Played();
    const auto& pulses = host.System<HapticsRecorder>()->Pulses();
    ASSERT_FALSE(played.empty());
    // The exact size is left open between half the room and all of it, so the recorder may drop
    // many old entries at once instead of one per call.
    EXPECT_LE(played.size(), SoundRecorder::ReservedEntries);
    EXPECT_GE(played.size(), SoundRecorder::ReservedEntries / 2);
    // Index of the oldest sound still held. If 31 were played and 7 kept, first would be 24, and
    // played[0] would have to be "24".
    const size_t first = total - played.size();
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], names[first + i]) << i;
    // Both records must have the same length, since the loop below reuses first for the pulses.
    // With first at 24, pulses[0] must be kinds[24 % 3], which is kinds[0].
    ASSERT_EQ(pulses.size(), played.size());
    for (size_t i = 0; i < pulses.size(); ++i) ASSERT_EQ(pulses[i], kinds[(first + i) % 3]) << i;
}

TEST(SoundAndHaptics, EachHostStartsWithAnEmptyRecord) {
    {
        // The inner block ends this host before the next one starts, so anything left in the
        // second record would have been carried over between hosts.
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

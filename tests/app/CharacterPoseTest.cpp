// The window poses a character by the name of its animation state, as the data names them.
#include <gtest/gtest.h>

#include "app/render/CharacterPose.h"

namespace {

TEST(CharacterPose, TheStateNameDecidesThePoseAndMoveTellsRunningFromIdle) {
    using Kind = CharacterPose::Kind;
    const struct {
        const char* state;
        float move;
        Kind pose;
    } rows[] = {{"Die", 0, Kind::Die},          {"dead", 5, Kind::Die},     {"Roll", 3, Kind::Roll},
                {"GetPushed", 0, Kind::Pushed}, {"Hit", 2, Kind::Pushed},   {"Push", 2, Kind::Push},
                {"Ram", 0, Kind::Push},         {"IdleRun", 0, Kind::Idle}, {"IdleRun", 0.05f, Kind::Idle},
                {"IdleRun", 0.06f, Kind::Move}, {"", 1, Kind::Move},        {"Wave", 0, Kind::Idle}};
    for (const auto& r : rows)
        EXPECT_EQ(CharacterPose::KindOfState(r.state, r.move), r.pose) << r.state << " at " << r.move;
}

}  // namespace

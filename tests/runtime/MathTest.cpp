/*
 * Checks the numeric contract of the math library: scalar helpers, 2D and 3D vectors, quaternions,
 * colours and axis-aligned boxes. Tests mostly run a table of cases through one function, with a
 * trace that names the failing row. Vectors and colours have a tolerant ==, so EXPECT_EQ on them
 * means within 1e-5, while on plain floats it is exact. Rotations are judged by what they do to
 * vectors, because a quaternion and its negation are the same rotation. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <type_traits>

#include "platform/Math.h"

// Readable failure messages for the math types (found by gtest through ADL).
void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
// The printers stay outside the unnamed namespace below: argument-dependent lookup searches the
// namespace of the argument's type and ignores using-directives, so gtest would not find them in
// there and would fall back to its generic output.
void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
void PrintTo(const Quat& q, std::ostream* os) {
    *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "Rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

// Approximately(Quat) is deliberately loose (about half a degree), so rotation checks here compare
// what the rotation does to two axes, which pins it down to 1e-5.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    // The tolerant Vec3 comparison lets each turned axis be off by a distance of about 1e-5. Two
    // axes are needed, since Forward alone would not notice a roll about itself. A quaternion of
    // the opposite sign passes too, because it turns both axes the same way.
    EXPECT_EQ(actual * Vec3::Forward(), expected * Vec3::Forward());
    EXPECT_EQ(actual * Vec3::Up(), expected * Vec3::Up());
    EXPECT_TRUE(Approximately(actual, expected));
}

// The dot product with itself is the squared length, so a tolerance of 1e-5 here allows the length
// itself to be off by about 5e-6.
void ExpectUnit(const Quat& q) {
    EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
}

// Flipping every component leaves the rotation unchanged, because rotating a vector multiplies
// components in pairs and the signs cancel. The tests use this to check that Slerp, Angle and
// Approximately do not mistake the second form for a different rotation.
Quat Negated(Quat q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// ---- Mathf -------------------------------------------------------------------------------------

TEST(MathfTest, ClampKeepsValuesInsideInclusiveRange) {
    struct Case {
        float v, lo, hi, expected;
    };
    // Both bounds are inclusive, so 0 and 10 come back unchanged from the range 0 to 10. The last
    // row has a wholly negative range, where -3.5 lies inside -4 to -2 and must not be moved.
    const Case cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0},  {11, 0, 10, 10},
                          {0, 0, 10, 0}, {10, 0, 10, 10}, {-3.5f, -4, -2, -3.5f}};
    for (const Case& c : cases) {
        // EXPECT failures do not stop the loop, so several rows can fail in one run. The trace
        // adds the row's inputs to each failure reported while it is in scope.
        SCOPED_TRACE(testing::Message() << "Clamp(" << c.v << ", " << c.lo << ", " << c.hi << ")");
        EXPECT_EQ(Mathf::Clamp(c.v, c.lo, c.hi), c.expected);
    }
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
    EXPECT_EQ(Mathf::Clamp(3, 0, 5), 3);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
}

TEST(MathfTest, ClampPicksIntOrFloatByArguments) {
    // These checks run at compile time, and decltype does not evaluate the call, so picking the
    // wrong overload breaks the build instead of failing a test.
    static_assert(std::is_same_v<decltype(Mathf::Clamp(7, 0, 5)), int>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0.0f, 1.0f)), float>);
    // Integer literal bounds with a float value must mean the float clamp, not truncate.
    static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
    EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    // An int value with float bounds must take the float path too: 2 is above 1.5 and the result
    // is 1.5, which an int clamp could not return.
    EXPECT_EQ(Mathf::Clamp(2, 0.0f, 1.5f), 1.5f);
}

TEST(MathfTest, LerpClampsFractionLerpUnclampedDoesNot) {
    struct Case {
        float a, b, t, clamped, unclamped;
    };
    // Both functions compute a + (b - a) * t and differ only in whether t is first held to 0..1.
    // From 0 to 10 with t = -1 the unclamped result is 0 - 10 = -10, while the clamped one stays
    // at 0. The row from 2 to -2 covers a falling range: 2 - 4 * 0.25 = 1.
    const Case cases[] = {{0, 10, 0.5f, 5, 5},  {0, 10, -1, 0, -10}, {0, 10, 2, 10, 20},
                          {2, -2, 0.25f, 1, 1}, {3, 7, 0, 3, 3},     {0.1f, 0.7f, 1, 0.7f, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " t=" << c.t);
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.clamped);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
    // Reaching the end lands exactly on it, so callers can compare with ==.
    EXPECT_EQ(Mathf::Lerp(0.1f, 0.7f, 1.0f), 0.7f);
    // A fraction of 5 is held to 1, so it must land on the same exact end value. EXPECT_EQ matters
    // here: in float arithmetic a + (b - a) need not round back to b, and EXPECT_FLOAT_EQ would
    // hide the difference.
    EXPECT_EQ(Mathf::Lerp(0.1f, 0.7f, 5.0f), 0.7f);
}

TEST(MathfTest, InverseLerpIsClampedAndZeroForEmptyRange) {
    struct Case {
        float a, b, v, expected;
    };
    // A reversed range still works: for 10 to 0 the value 2.5 gives (2.5 - 10) / (0 - 10) = 0.75.
    // When both ends are 3 the plain formula would divide by zero, giving NaN for the value 3 and
    // infinity for 100; both rows must give 0 instead.
    const Case cases[] = {{0, 10, 5, 0.5f},     {0, 10, -5, 0}, {0, 10, 15, 1},
                          {10, 0, 2.5f, 0.75f}, {3, 3, 3, 0},   {3, 3, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " v=" << c.v);
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.v), c.expected);
    }
}

TEST(MathfTest, SmoothStepIsHermiteWithClampedFraction) {
    struct Case {
        float from, to, t, expected;
    };
    // The curve is 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and at 0.75 it is
    // 0.84375. Scaled to 10..20 the latter becomes 10 + 8.4375 = 18.4375, and the falling range
    // 20..10 reaches the same value at 0.25, as 20 - 1.5625.
    const Case cases[] = {
        {0, 1, 0.5f, 0.5f}, {0, 1, 0.25f, 0.15625f},   {0, 1, 0.75f, 0.84375f},  {0, 1, -1, 0},
        {0, 1, 2, 1},       {10, 20, 0.75f, 18.4375f}, {20, 10, 0.25f, 18.4375f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from=" << c.from << " to=" << c.to << " t=" << c.t);
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.from, c.to, c.t), c.expected);
    }
}

TEST(MathfTest, RoundHalfEvenTiesGoToEven) {
    struct Case {
        float v, expected;
    };
    // Only exact halves are ties; 2.4 and 2.6 go to the nearest whole number as usual. The result
    // for -0.5 may be negative zero, which still compares equal to 0. From 2^22 = 4194304 up to
    // 2^23 neighbouring floats are 0.5 apart, so a tie can still be stored there: 4194304.5 goes
    // down to an even number and 4194305.5 goes up to one. At 16777216 floats are already whole.
    const Case cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {-0.5f, 0},
        {-1.5f, -2},
        {2.4f, 2},
        {2.6f, 3},
        {-2.6f, -3},
        {0, 0},
        {7, 7},
        {-7, -7},
        // Just below one half: adding 0.5 and flooring would round this up.
        {0.49999997f, 0},
        // Large values near the end of float's fraction bits.
        {4194304.5f, 4194304},
        {4194305.5f, 4194306},
        {16777216.0f, 16777216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v=" << c.v);
        EXPECT_EQ(Mathf::RoundHalfEven(c.v), c.expected);
        // The cast is exact, since each expected value is a whole number well inside the int
        // range, so both rounding functions are held to the same table.
        EXPECT_EQ(Mathf::RoundToInt(c.v), static_cast<int>(c.expected));
    }
}

// A number from data or grown in play becomes an int without overflowing: held at the ends of the
// range, NaN as 0, everything inside cut towards zero as a plain conversion would.
TEST(MathfTest, TruncToIntHoldsAtTheEndsOfTheIntRange) {
    // Converting an out-of-range float or a NaN to int is undefined behaviour in C++, so the
    // limits have to be tested before the conversion. Floats just below 2^31 are 128 apart, which
    // makes 2147483520 the last one that fits. The lowest int is written as -2147483647 - 1
    // because 2147483648 does not fit in an int literal before the minus is applied.
    const struct {
        float v;
        int expected;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, 2147483647},
        {1e38f, 2147483647},
        {std::numeric_limits<float>::infinity(), 2147483647},
        {-2147483648.0f, -2147483647 - 1},
        {-1e38f, -2147483647 - 1},
        {-std::numeric_limits<float>::infinity(), -2147483647 - 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "v=" << c.v);
        EXPECT_EQ(Mathf::TruncToInt(c.v), c.expected);
    }
    // Rounding must respect the same limit: 3e9 is above 2147483647 and is held there.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), 2147483647);
}

TEST(MathfTest, ApproximatelyIsRelativeForLargeAndAbsoluteNearZero) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The larger of the two tolerances decides. Comparing 0 with 1e-6, the relative term is about
    // 1e-12, so the floor of 9.54e-7 applies and the gap is too wide. At 1000 the relative term is
    // 0.001, so a gap of 0.0005 passes and 0.002 does not.
    const Case cases[] = {
        {1, 1, true},
        {0, 9e-7f, true},  // absolute floor is 8 float epsilons, about 9.54e-7
        {0, 1e-6f, false},
        {1, 1.0000009f, true},  // at 1 the relative term, 1e-6, applies
        {1, 1.000002f, false},
        {1000, 1000.0005f, true},  // relative: 1e-3 at 1000
        {1000, 1000.002f, false},
        {-1000, -1000.0005f, true},
        {-1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        // The swapped call must agree, so the tolerance may not depend on which argument comes
        // first.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
}

TEST(MathfTest, MoveTowardsStepsAndSnapsToTarget) {
    struct Case {
        float cur, target, maxDelta, expected;
    };
    // maxDelta is a distance without a sign; the direction comes from the target, so -2 moves
    // towards -8 by 2.5 and reaches -4.5. A step as long as the gap or longer stops at the target:
    // 0 towards 10 with a step of 20 gives 10 and does not overshoot.
    const Case cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7},
                          {5, 5, 1, 5},  {0, 1, 1, 1},    {-2, -8, 2.5f, -4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cur=" << c.cur << " target=" << c.target << " max=" << c.maxDelta);
        EXPECT_EQ(Mathf::MoveTowards(c.cur, c.target, c.maxDelta), c.expected);
    }
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(2.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive. An implementation that read
    // the sign bit, such as one built on copysign, would return -1 here.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-20f), -1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(MathfTest, RepeatAndDeltaAngleWrap) {
    struct RepeatCase {
        float t, length, expected;
    };
    // Negative inputs wrap upwards: -10 in a length of 360 becomes 350, whereas std::fmod would
    // keep the sign and return -10. The result stays below the length, so -5 in a length of 5
    // gives 0 and not 5.
    const RepeatCase repeats[] = {{370, 360, 10}, {-10, 360, 350}, {7.5f, 5, 2.5f}, {0, 5, 0}, {-5, 5, 0}};
    for (const RepeatCase& c : repeats) {
        SCOPED_TRACE(testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.expected);
    }
    struct DeltaCase {
        float a, b, expected;
    };
    // The result is b - a brought into the range above -180 up to and including 180. From 10 to
    // 350 the difference 340 becomes -20, and from 720 to 30 the difference -690 becomes 30 after
    // adding two full turns. The half-turn rows fix the tie: 180 stays positive.
    const DeltaCase deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180},
                                {0, 190, -170}, {720, 30, 30}, {-90, 90, 180}};
    for (const DeltaCase& c : deltas) {
        SCOPED_TRACE(testing::Message() << "DeltaAngle(" << c.a << ", " << c.b << ")");
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected);
    }
}

// ---- Vec2 --------------------------------------------------------------------------------------

TEST(MathVec2Test, ArithmeticIsComponentWise) {
    // Using these in static_assert also requires the constructors, the addition and the comparison
    // to be constexpr, so dropping that from the header stops this file from compiling.
    static_assert(Vec2(1, 2) + Vec2(3, -1) == Vec2(4, 1));
    static_assert(Vec2::Zero() == Vec2() && Vec2::One() == Vec2(1, 1));
    EXPECT_EQ(Vec2(1, 2) - Vec2(3, -1), Vec2(-2, 3));
    EXPECT_EQ(-Vec2(1, -2), Vec2(-1, 2));
    EXPECT_EQ(Vec2(1, 2) * 3.0f, Vec2(3, 6));
    EXPECT_EQ(3.0f * Vec2(1, 2), Vec2(3, 6));
    EXPECT_EQ(Vec2(3, 6) / 3.0f, Vec2(1, 2));
    Vec2 v{1, 2};
    v += Vec2(1, 1);
    EXPECT_EQ(v, Vec2(2, 3));
    v -= Vec2(4, 4);
    EXPECT_EQ(v, Vec2(-2, -1));
    v *= -2.0f;
    EXPECT_EQ(v, Vec2(4, 2));
    v /= 4.0f;
    EXPECT_EQ(v, Vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(Vec2(3, 4).Length(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(3, 4).SqrLength(), 25.0f);
    EXPECT_FLOAT_EQ(Vec2::Dot(Vec2(1, 2), Vec2(3, -4)), -5.0f);
    EXPECT_FLOAT_EQ(Vec2::Distance(Vec2(1, 1), Vec2(4, 5)), 5.0f);
}

// Equality means closer than a fixed distance, so it is not transitive: three points in a row
// spaced 0.9e-5 apart each equal their neighbour, yet the outer two differ. Code that sorts or
// hashes vectors cannot build on it.
TEST(MathVec2Test, EqualityThresholdIsSquaredDifferenceOf1em10) {
    struct Case {
        Vec2 a, b;
        bool equal;
    };
    const Case cases[] = {
        {{0, 0}, {0.99e-5f, 0}, true},                  // squared difference 0.98e-10
        {{0, 0}, {1.01e-5f, 0}, false},                 // 1.02e-10
        {{1, 1}, {1 + 0.7e-5f, 1 + 0.7e-5f}, true},     // 0.98e-10 spread over both axes
        {{1, 1}, {1 + 0.72e-5f, 1 + 0.72e-5f}, false},  // 1.04e-10
        {{5, -3}, {5, -3}, true},
    };
    // Near 1, floats are about 1.19e-7 apart, so the offsets in the table are rounded when stored.
    // 0.7e-5 becomes 59 steps, about 7.03e-6, and 0.72e-5 becomes 60 steps, about 7.15e-6. The
    // squared differences are then 0.989e-10 and 1.023e-10, the two closest values on either side
    // of the limit for equal offsets.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "b.x - a.x = " << (c.b.x - c.a.x));
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(MathVec2Test, NormalizedGivesUnitOrZeroWhenNearZero) {
    struct Case {
        Vec2 v, expected;
    };
    // A vector shorter than 1e-5 counts as having no direction and gives zero: 0.9e-5 falls below
    // that limit, while 1.1e-5 is still scaled up to full length. Callers therefore have to expect
    // a zero result as well as a unit one.
    const Case cases[] = {{{3, 4}, {0.6f, 0.8f}},
                          {{-2, 0}, {-1, 0}},
                          {{0, 0}, {0, 0}},
                          {{0.9e-5f, 0}, {0, 0}},
                          {{1.1e-5f, 0}, {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v=(" << c.v.x << ", " << c.v.y << ")");
        const Vec2 n = c.v.Normalized();
        EXPECT_EQ(n, c.expected);
        // Dividing by a zero length would give NaN or infinity; this check names that failure
        // directly.
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y));
    }
}

TEST(MathVec2Test, LerpClampsFraction) {
    const Vec2 a{0, 10};
    const Vec2 b{4, -10};
    // A quarter of the way gives 0 + 4 * 0.25 = 1 and 10 - 20 * 0.25 = 5. The fractions outside
    // 0..1 below must return the ends themselves.
    EXPECT_EQ(Vec2::Lerp(a, b, 0.25f), Vec2(1, 5));
    EXPECT_EQ(Vec2::Lerp(a, b, -3.0f), a);
    EXPECT_EQ(Vec2::Lerp(a, b, 3.0f), b);
}

// ---- Vec3 --------------------------------------------------------------------------------------

TEST(MathVec3Test, ArithmeticIsComponentWise) {
    static_assert(Vec3(1, 2, 3) + Vec3(1, 1, 1) == Vec3(2, 3, 4));
    EXPECT_EQ(Vec3(1, 2, 3) - Vec3(3, 2, 1), Vec3(-2, 0, 2));
    EXPECT_EQ(-Vec3(1, -2, 3), Vec3(-1, 2, -3));
    EXPECT_EQ(Vec3(1, 2, 3) * 2.0f, Vec3(2, 4, 6));
    EXPECT_EQ(2.0f * Vec3(1, 2, 3), Vec3(2, 4, 6));
    EXPECT_EQ(Vec3(2, 4, 6) / 2.0f, Vec3(1, 2, 3));
    // Only the final value is checked, so the four operators are tested as a chain: (2, 3, 4)
    // after the addition, (2, 3, 0) after the subtraction, (6, 9, 0) after the multiplication and
    // (3, 4.5, 0) after the division.
    Vec3 v{1, 2, 3};
    v += Vec3(1, 1, 1);
    v -= Vec3(0, 0, 4);
    v *= 3.0f;
    v /= 2.0f;
    EXPECT_EQ(v, Vec3(3, 4.5f, 0));
    // 4 + 9 + 36 = 49, so the length is a whole 7. The two points in the Distance check below
    // differ by the same (2, 3, 6).
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).Length(), 7.0f);
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).SqrLength(), 49.0f);
    EXPECT_FLOAT_EQ(Vec3::Distance(Vec3(1, 1, 1), Vec3(3, 4, 7)), 7.0f);
    EXPECT_FLOAT_EQ(Vec3::Dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12.0f);
    EXPECT_EQ(Vec3::Scale(Vec3(1, 2, 3), Vec3(4, -5, 0.5f)), Vec3(4, -10, 1.5f));
}

// Much of what follows is written in terms of these constants, so a failure here should be looked
// at before the rotation and angle tests.
TEST(MathVec3Test, AxisConstantsAreLeftHandedYUp) {
    EXPECT_EQ(Vec3::Up(), Vec3(0, 1, 0));
    EXPECT_EQ(Vec3::Down(), Vec3(0, -1, 0));
    EXPECT_EQ(Vec3::Forward(), Vec3(0, 0, 1));
    EXPECT_EQ(Vec3::Back(), Vec3(0, 0, -1));
    EXPECT_EQ(Vec3::Right(), Vec3(1, 0, 0));
    EXPECT_EQ(Vec3::Left(), Vec3(-1, 0, 0));
    EXPECT_EQ(Vec3::Zero(), Vec3());
    EXPECT_EQ(Vec3::One(), Vec3(1, 1, 1));
}

TEST(MathVec3Test, CrossUsesTheUsualFormula) {
    struct Case {
        Vec3 a, b, expected;
    };
    // For (1, 2, 3) and (4, 5, 6) the components are 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 =
    // -3. Going round the axes in the order right, up, forward gives the next axis, swapping the
    // operands flips the sign, and parallel vectors give zero.
    const Case cases[] = {
        {Vec3::Right(), Vec3::Up(), Vec3::Forward()}, {Vec3::Up(), Vec3::Forward(), Vec3::Right()},
        {Vec3::Forward(), Vec3::Right(), Vec3::Up()}, {Vec3::Up(), Vec3::Right(), Vec3::Back()},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},          {{2, 2, 2}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=(" << c.a.x << "," << c.a.y << "," << c.a.z << ")");
        EXPECT_EQ(Vec3::Cross(c.a, c.b), c.expected);
    }
}

TEST(MathVec3Test, EqualityThresholdIsSquaredDifferenceOf1em10) {
    struct Case {
        Vec3 a, b;
        bool equal;
    };
    // The squared differences are added over the axes. In the last row each axis differs by only
    // 0.6e-5, which would pass by itself, but the sum of 3 * 0.36e-10 is over the limit.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0.99e-5f}, true},
        {{0, 0, 0}, {0, 0, 1.01e-5f}, false},
        {{1, 2, 3}, {1 + 0.57e-5f, 2, 3 - 0.57e-5f}, true},  // 0.65e-10 over two axes
        {{0, 0, 0}, {0.6e-5f, 0.6e-5f, 0.6e-5f}, false},     // 1.08e-10 over three axes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "squared difference " << (c.a - c.b).SqrLength());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(MathVec3Test, NormalizedGivesUnitOrZeroWhenNearZero) {
    struct Case {
        Vec3 v, expected;
    };
    // The cut-off applies to the whole length and not to single components. (0.5e-5, 0.5e-5,
    // 0.5e-5) has length 0.87e-5 and becomes zero, while 1.1e-5 along one axis is long enough to
    // become a unit vector.
    const Case cases[] = {{{2, 3, 6}, {2.0f / 7, 3.0f / 7, 6.0f / 7}},
                          {{0, -5, 0}, {0, -1, 0}},
                          {{0, 0, 0}, {0, 0, 0}},
                          {{0, 0.9e-5f, 0}, {0, 0, 0}},
                          {{0.5e-5f, 0.5e-5f, 0.5e-5f}, {0, 0, 0}},
                          {{0, 0, 1.1e-5f}, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v=(" << c.v.x << "," << c.v.y << "," << c.v.z << ")");
        const Vec3 n = c.v.Normalized();
        EXPECT_EQ(n, c.expected);
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    }
}

TEST(MathVec3Test, LerpClampsFraction) {
    const Vec3 a{0, 10, -2};
    const Vec3 b{4, -10, 2};
    EXPECT_EQ(Vec3::Lerp(a, b, 0.75f), Vec3(3, -5, 1));
    EXPECT_EQ(Vec3::Lerp(a, b, -0.5f), a);
    EXPECT_EQ(Vec3::Lerp(a, b, 1.5f), b);
}

TEST(MathVec3Test, ReflectMirrorsAboutNormal) {
    struct Case {
        Vec3 in, normal, expected;
    };
    // The result is in - 2 * dot(in, normal) * normal. For (3, 0, -4) and Forward the dot product
    // is -4, so 8 is added to z, giving 4. The normals in the table have unit length, and the
    // formula relies on that, because a longer normal would exaggerate the change.
    const Case cases[] = {
        {{1, -1, 0}, Vec3::Up(), {1, 1, 0}},
        {{1, 0, 0}, Vec3::Left(), {-1, 0, 0}},
        {{0, 0, 1}, Vec3::Right(), {0, 0, 1}},  // grazing along the wall: unchanged
        {{3, 0, -4}, Vec3::Forward(), {3, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in=(" << c.in.x << "," << c.in.y << "," << c.in.z << ")");
        EXPECT_EQ(Vec3::Reflect(c.in, c.normal), c.expected);
    }
}

TEST(MathVec3Test, ProjectAndProjectOnPlaneSplitTheVector) {
    struct Case {
        Vec3 v, normal, onNormal, onPlane;
    };
    // Project scales the normal by dot(v, normal) / dot(normal, normal). For (0, 2, 0) that is 8 /
    // 4 = 2, giving (0, 4, 0); for (1, 1, 0) it is 7 / 2 = 3.5. ProjectOnPlane returns the
    // remainder, so the two results add up to v in each row, including the zero normal, where the
    // division has to be avoided.
    const Case cases[] = {
        {{3, 4, 5}, {0, 2, 0}, {0, 4, 0}, {3, 0, 5}},  // normal need not be unit
        {{3, 4, 5}, {1, 1, 0}, {3.5f, 3.5f, 0}, {-0.5f, 0.5f, 5}},
        {{3, 4, 5}, {0, 0, 0}, {0, 0, 0}, {3, 4, 5}},  // no normal: nothing to project onto
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "normal=(" << c.normal.x << "," << c.normal.y << "," << c.normal.z << ")");
        EXPECT_EQ(Vec3::Project(c.v, c.normal), c.onNormal);
        EXPECT_EQ(Vec3::ProjectOnPlane(c.v, c.normal), c.onPlane);
    }
}

TEST(MathVec3Test, MoveTowardsStepsAndSnapsToTarget) {
    struct Case {
        Vec3 cur, target;
        float maxDelta;
        Vec3 expected;
    };
    // The step is measured along the straight line to the target and not per axis: (3, 4, 0) is 5
    // away, so a step of 2.5 covers half of it and gives (1.5, 2, 0). When start and target
    // coincide there is no direction, and dividing by the zero distance would produce NaN.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {3, 4, 0}, 20, {3, 4, 0}},
        {{1, 2, 3}, {1, 2, 3}, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxDelta=" << c.maxDelta);
        const Vec3 moved = Vec3::MoveTowards(c.cur, c.target, c.maxDelta);
        EXPECT_EQ(moved, c.expected);
        EXPECT_TRUE(std::isfinite(moved.x));
    }
    // Arrival is exact, not merely close.
    const Vec3 target{0.1f, 0.2f, 0.3f};
    // The target is about 0.37 away, so a step of 1 reaches it. The components are compared one by
    // one as plain floats, because Vec3 equality would also accept a near miss.
    const Vec3 arrived = Vec3::MoveTowards({0, 0, 0}, target, 1);
    EXPECT_TRUE(arrived.x == target.x && arrived.y == target.y && arrived.z == target.z);
}

TEST(MathVec3Test, SignedAngleYIsPositiveClockwiseFromAbove) {
    struct Case {
        Vec3 from, to;
        float expected;
    };
    // Both vectors are flattened to the ground plane before they are measured: (0, 5, 1) and (1,
    // -3, 0) become Forward and Right, hence 90. A flattened vector that is too short has no
    // heading, so Up and (1e-6, 3, 0) both give 0.
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Right(), 90},  // +z towards +x
        {Vec3::Forward(), Vec3::Left(), -90}, {Vec3::Right(), Vec3::Forward(), -90},
        {Vec3::Right(), Vec3::Back(), 90},    {Vec3::Forward(), {1, 0, 1}, 45},
        {Vec3::Back(), {-1, 0, -1}, 45},      {{0, 5, 1}, {1, -3, 0}, 90},  // heights are ignored
        {Vec3::Up(), Vec3::Forward(), 0},                                   // no horizontal part: no angle
        {Vec3::Forward(), {1e-6f, 3, 0}, 0},  {Vec3::Forward(), Vec3::Forward(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from=(" << c.from.x << "," << c.from.y << "," << c.from.z
                                        << ") to=(" << c.to.x << "," << c.to.y << "," << c.to.z << ")");
        EXPECT_NEAR(Vec3::SignedAngleY(c.from, c.to), c.expected, 1e-4f);
    }
    // A half turn may come out as 180 or -180, which are the same direction, so only the size is
    // checked.
    EXPECT_NEAR(std::fabs(Vec3::SignedAngleY(Vec3::Forward(), Vec3::Back())), 180.0f, 1e-4f);
    // The sign agrees with turning by a positive yaw.
    EXPECT_NEAR(Vec3::SignedAngleY(Vec3::Forward(), Quat::Euler(0, 30, 0) * Vec3::Forward()), 30.0f, 1e-4f);
}

TEST(MathVec3Test, AngleIsUnsignedDegreesAndZeroForNearZero) {
    struct Case {
        Vec3 a, b;
        float expected;
    };
    // The fifth row rules out taking a plain float arccosine of the dot product. The cosine of
    // 0.0573 degrees is about 1 - 5e-7, only some eight float steps below 1, and rounding it to a
    // step would shift the angle by over 0.001 degrees, more than the tolerance allows.
    const Case cases[] = {
        {Vec3::Right(), Vec3::Up(), 90},
        {Vec3::Right(), Vec3::Left(), 180},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{2, 0, 0}, {7, 0, 0}, 0},
        {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},  // small angles stay
                                                 // accurate
        {{0, 0, 0}, Vec3::Up(), 0},
        {Vec3::Up(), {0, 0.5e-5f, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        EXPECT_NEAR(Vec3::Angle(c.a, c.b), c.expected, 1e-4f);
        EXPECT_NEAR(Vec3::Angle(c.b, c.a), c.expected, 1e-4f);
    }
}

TEST(MathVec3Test, SignedAngleIsTheFullAngleSignedAboutTheAxis) {
    struct Case {
        Vec3 from, to, axis;
        float expected;
    };
    const float tilted = std::atan(std::sqrt(2.0f)) * Rad2Deg;  // Forward to (1, 1, 1): 54.7356
    // The size is the ordinary angle between the vectors, and the sign is that of dot(cross(from,
    // to), axis), with zero counted as positive. Forward cross Right is Up, so the angle is
    // positive about Up and negative about Down. Only the sign uses the axis, which is why an axis
    // 0.01 long still gives 90.
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Right(), Vec3::Up(), 90},  // +z towards +x, as a positive yaw turns
        {Vec3::Forward(), Vec3::Left(), Vec3::Up(), -90},
        {Vec3::Forward(), Vec3::Right(), Vec3::Down(), -90},  // the axis decides the sign
        {Vec3::Forward(), Vec3::Right(), {0, 0.01f, 0}, 90},  // its length does not
        {Vec3::Forward(), {1, 1, 1}, Vec3::Up(), tilted},     // the 3D angle, not 45 seen from above
        {Vec3::Forward(), {-1, 1, 1}, Vec3::Up(), -tilted},
        {Vec3::Forward(), Vec3::Up(), Vec3::Up(), 90},     // cross has no part along the axis: +
        {Vec3::Forward(), Vec3::Back(), Vec3::Up(), 180},  // opposite: cross is zero, so +
        {Vec3::Up(), Vec3::Forward(), Vec3::Right(), 90},  // another axis
        {{2, 0, 0}, {5, 0, 0}, Vec3::Up(), 0},
        {Vec3::Zero(), Vec3::Right(), Vec3::Up(), 0},  // near-zero vectors have no angle
        {Vec3::Forward(), {0, 0, 1e-6f}, Vec3::Up(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from=(" << c.from.x << "," << c.from.y << "," << c.from.z
                                        << ") to=(" << c.to.x << "," << c.to.y << "," << c.to.z << ") axis=("
                                        << c.axis.x << "," << c.axis.y << "," << c.axis.z << ")");
        EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4f);
    }
}

TEST(MathVec3Test, SignedAngleUndoesARotationAboutTheAxis) {
    // Turning a vector square to the axis by d degrees gives back d, for the whole circle.
    const Vec3 axes[] = {Vec3::Up(), Vec3::Right(), Vec3(1, 2, -3).Normalized()};
    for (const Vec3 axis : axes) {
        // The part along the axis has to be removed first. A rotation leaves that part alone, so
        // with it the angle between the vector and its turned copy would be smaller than d. The
        // factor 4 shows that the vector's length does not matter.
        const Vec3 v = Vec3::ProjectOnPlane({0.3f, -0.5f, 0.8f}, axis) * 4.0f;
        // Steps of 7 from -179 end at 178, so the loop avoids the half turn, where the expected
        // sign would be ambiguous.
        for (float d = -179.0f; d < 180.0f; d += 7.0f) {
            SCOPED_TRACE(testing::Message()
                         << "d=" << d << " axis=(" << axis.x << "," << axis.y << "," << axis.z << ")");
            EXPECT_NEAR(Vec3::SignedAngle(v, Quat::AngleAxis(d, axis) * v, axis), d, 1e-3f);
        }
    }
}

// ---- Quat --------------------------------------------------------------------------------------

TEST(MathQuatTest, AngleAxisRotatesClockwiseAboutAxis) {
    struct Case {
        float deg;
        Vec3 axis, v, expected;
    };
    // A quarter turn of a vector square to the axis gives Cross(axis, v): Up cross Forward is
    // Right, and Right cross Forward is Down. A turn of 120 degrees about (1, 1, 1) moves each
    // axis onto the next, so Right becomes Up. A zero axis cannot be normalised and has to give
    // the identity.
    const Case cases[] = {
        {90, Vec3::Up(), Vec3::Forward(), Vec3::Right()},
        {90, Vec3::Up(), Vec3::Right(), Vec3::Back()},
        {-90, Vec3::Up(), Vec3::Forward(), Vec3::Left()},
        {180, Vec3::Up(), Vec3::Forward(), Vec3::Back()},
        {90, {0, 5, 0}, Vec3::Forward(), Vec3::Right()},     // axis is normalised
        {90, Vec3::Right(), Vec3::Forward(), Vec3::Down()},  // positive pitch tips the nose down
        {90, Vec3::Right(), Vec3::Up(), Vec3::Forward()},
        {90, Vec3::Forward(), Vec3::Right(), Vec3::Up()},
        {120, {1, 1, 1}, Vec3::Right(), Vec3::Up()},
        {37, Vec3::Zero(), {1, 2, 3}, {1, 2, 3}},  // no axis: no rotation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.deg << " deg about (" << c.axis.x << "," << c.axis.y << "," << c.axis.z << ")");
        const Quat q = Quat::AngleAxis(c.deg, c.axis);
        ExpectUnit(q);
        EXPECT_EQ(q * c.v, c.expected);
    }
    EXPECT_EQ(Quat::AngleAxis(90, Vec3::Up()).Forward(), Vec3::Right());
    EXPECT_EQ(Quat::Identity() * Vec3(1, 2, 3), Vec3(1, 2, 3));
}

TEST(MathQuatTest, ProductAppliesRightOperandFirst) {
    const Quat yaw = Quat::AngleAxis(90, Vec3::Up());
    const Quat pitch = Quat::AngleAxis(90, Vec3::Right());
    // pitch first: Forward -> Down, then yaw leaves Down alone.
    EXPECT_EQ((yaw * pitch) * Vec3::Forward(), Vec3::Down());
    // yaw first: Forward -> Right, then pitch leaves Right alone.
    EXPECT_EQ((pitch * yaw) * Vec3::Forward(), Vec3::Right());
    const Vec3 v{0.3f, -1.2f, 2.0f};
    // Three unequal components catch errors that axis vectors might hide. Combining the rotations
    // first must match applying them one after the other, the right one first.
    EXPECT_EQ((yaw * pitch) * v, yaw * (pitch * v));
    ExpectSameRotation(yaw * Quat::Identity(), yaw);
    ExpectSameRotation(Quat::Identity() * yaw, yaw);
}

TEST(MathQuatTest, InverseUndoesRotation) {
    const Quat q = Quat::Euler(20, 130, -40);
    const Vec3 v{1, -2, 0.5f};
    EXPECT_EQ(q.Inverse() * (q * v), v);
    // The inverse is tried on both sides, before and after q, with angles about all three axes so
    // that no component of q is zero by chance.
    EXPECT_EQ(q * (q.Inverse() * v), v);
    ExpectSameRotation(q * q.Inverse(), Quat::Identity());
}

TEST(MathQuatTest, NormalizedScalesToUnitAndZeroBecomesIdentity) {
    // The length of (1, 1, 1, 1) is 2, so each component becomes 0.5. In the next case (0, 3, 0,
    // 3) scales to 0.7071 in y and w, the sine and cosine of 45, which is half of the expected 90
    // degree turn.
    const Quat n = Quat{1, 1, 1, 1}.Normalized();
    EXPECT_FLOAT_EQ(n.x, 0.5f);
    EXPECT_FLOAT_EQ(n.w, 0.5f);
    ExpectUnit(n);
    const Quat scaled = Quat{0, 3, 0, 3}.Normalized();
    ExpectSameRotation(scaled, Quat::AngleAxis(90, Vec3::Up()));
    const Quat zero = Quat{0, 0, 0, 0}.Normalized();
    // Exact comparison is used because this is a fixed fallback: dividing by a zero length would
    // give NaN in every component.
    EXPECT_TRUE(zero.x == 0 && zero.y == 0 && zero.z == 0 && zero.w == 1);
}

TEST(MathQuatTest, EulerAppliesZThenXThenY) {
    struct Case {
        float x, y, z;
        Vec3 v, expected;
    };
    // In the fourth row the roll takes Up to Left, then the yaw takes Left to Forward; yawing
    // first would leave Up in place and end at Left. In the fifth, the pitch takes Up to Forward
    // and the yaw takes that to Right. In the last, the roll takes Right to Up and the pitch takes
    // that to Forward.
    const Case cases[] = {
        {0, 90, 0, Vec3::Forward(), Vec3::Right()},
        {90, 0, 0, Vec3::Forward(), Vec3::Down()},
        {0, 0, 90, Vec3::Right(), Vec3::Up()},
        // Orders differ on these: z before y, x before y, z before x.
        {0, 90, 90, Vec3::Up(), Vec3::Forward()},
        {90, 90, 0, Vec3::Up(), Vec3::Right()},
        {90, 0, 90, Vec3::Right(), Vec3::Forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.x << ", " << c.y << ", " << c.z << ")");
        EXPECT_EQ(Quat::Euler(c.x, c.y, c.z) * c.v, c.expected);
    }
    // The product reads from right to left: the roll is the rightmost factor and so acts first,
    // and the yaw acts last.
    ExpectSameRotation(Quat::Euler(25, -60, 170), Quat::AngleAxis(-60, Vec3::Up()) *
                                                      Quat::AngleAxis(25, Vec3::Right()) *
                                                      Quat::AngleAxis(170, Vec3::Forward()));
}

TEST(MathQuatTest, EulerAnglesInvertsEulerWithinZeroTo360) {
    struct Case {
        float x, y, z;
    };
    const Case cases[] = {{0, 0, 0},      {10, 20, 30},   {-45, 100, 200}, {80, 300, 10},
                          {30, -170, 45}, {-85, 45, -15}, {0, -90, 0},     {60, 0, 359}};
    // The pitches in the table stay strictly between -90 and 90. Beyond that the same rotation has
    // a second set of angles with a smaller pitch, and comparing the angles one by one would no
    // longer make sense.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.x << ", " << c.y << ", " << c.z << ")");
        const Vec3 e = Quat::Euler(c.x, c.y, c.z).EulerAngles();
        for (const float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // The angles come back in 0 to 360, so a pitch of -45 is read as 315. DeltaAngle compares
        // them on the circle, where 315 and -45 differ by 0.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.x), 0.0f, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.y), 0.0f, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.z), 0.0f, 1e-2f);
    }
    const Vec3 quarterLeft = Quat::Euler(0, -90, 0).EulerAngles();
    EXPECT_NEAR(quarterLeft.y, 270.0f, 1e-3f);
    const Vec3 identity = Quat::Identity().EulerAngles();
    // Exact zeros are required, so rounding may not turn an untouched rotation into something like
    // 359.999 degrees.
    EXPECT_TRUE(identity.x == 0 && identity.y == 0 && identity.z == 0);
}

TEST(MathQuatTest, EulerAnglesAtStraightUpOrDownStillRebuildsRotation) {
    struct Case {
        float x, y, z;
    };
    // At +-90 pitch yaw and roll share an axis, so only the rotation itself must survive.
    const Case cases[] = {{90, 30, 0}, {90, 30, 20}, {-90, 0, 40}, {-90, 200, 100}, {89.99f, 10, 70}};
    // At a pitch of 90 only yaw minus roll matters: yaw 30 with roll 20 is the same rotation as
    // yaw 10 with roll 0. At -90 it is yaw plus roll, so roll 40 alone equals yaw 40 alone. The
    // recovered angles may therefore differ from the inputs even when the conversion is right.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.x << ", " << c.y << ", " << c.z << ")");
        const Quat q = Quat::Euler(c.x, c.y, c.z);
        const Vec3 e = q.EulerAngles();
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
        const Quat rebuilt = Quat::Euler(e.x, e.y, e.z);
        // The allowed distance is 1e-3 and not the 1e-5 of Vec3 equality, because recovering
        // angles this close to the pole loses precision.
        EXPECT_NEAR(Vec3::Distance(rebuilt * Vec3::Forward(), q * Vec3::Forward()), 0.0f, 1e-3f);
        EXPECT_NEAR(Vec3::Distance(rebuilt * Vec3::Up(), q * Vec3::Up()), 0.0f, 1e-3f);
    }
}

TEST(MathQuatTest, LookRotationAgreesWithEuler) {
    struct Case {
        Vec3 forward;
        Quat expected;
    };
    // Yaw comes from the horizontal part and pitch from the rise. (-1, 1, -1) has a horizontal
    // length of 1.414 and a rise of 1, so it looks up by atan(1 / 1.414) = 35.264 degrees, which
    // is a negative pitch, and it points between Left and Back, at yaw 225.
    const Case cases[] = {
        {{1, 0, 0}, Quat::Euler(0, 90, 0)},
        {{5, 0, 0}, Quat::Euler(0, 90, 0)},  // length does not matter
        {{0, 0, 1}, Quat::Identity()},
        {{-1, 0, 0}, Quat::Euler(0, 270, 0)},
        {{0, 0, -1}, Quat::Euler(0, 180, 0)},
        {{1, 0, 1}, Quat::Euler(0, 45, 0)},
        {{0, -1, 1}, Quat::Euler(45, 0, 0)},  // looking down is a positive pitch
        {{-1, 1, -1}, Quat::Euler(-35.264389f, 225, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward=(" << c.forward.x << "," << c.forward.y << "," << c.forward.z << ")");
        const Quat q = Quat::LookRotation(c.forward);
        ExpectUnit(q);
        ExpectSameRotation(q, c.expected);
        EXPECT_EQ(q.Forward(), c.forward.Normalized());
    }
    EXPECT_EQ(Quat::LookRotation({1, 0, 0}) * Vec3::Forward(), Vec3::Right());
    EXPECT_EQ(Quat::LookRotation({1, 0, 0}) * Vec3::Up(), Vec3::Up());
}

TEST(MathQuatTest, LookRotationRollsTowardsGivenUp) {
    // Right is already perpendicular to Forward, so the requested up direction can be met exactly,
    // as a roll about the view axis.
    const Quat rolled = Quat::LookRotation(Vec3::Forward(), Vec3::Right());
    EXPECT_EQ(rolled * Vec3::Forward(), Vec3::Forward());
    EXPECT_EQ(rolled * Vec3::Up(), Vec3::Right());
    // A tilted up is only a hint: the result keeps forward exact and up perpendicular to it.
    const Quat tilted = Quat::LookRotation(Vec3::Forward(), {0, 1, 1});
    EXPECT_EQ(tilted * Vec3::Forward(), Vec3::Forward());
    // The part of (0, 1, 1) that runs along Forward is dropped, which leaves (0, 1, 0).
    EXPECT_EQ(tilted * Vec3::Up(), Vec3::Up());
}

TEST(MathQuatTest, LookRotationRebuildsAnyRotationFromItsAxes) {
    // Large turns about each axis reach every branch of the basis-to-rotation conversion.
    const Quat rotations[] = {
        Quat::AngleAxis(150, Vec3::Right()),   Quat::AngleAxis(-150, Vec3::Right()),
        Quat::AngleAxis(150, Vec3::Up()),      Quat::AngleAxis(-150, Vec3::Up()),
        Quat::AngleAxis(150, Vec3::Forward()), Quat::AngleAxis(-150, Vec3::Forward()),
        Quat::AngleAxis(170, {1, 2, -1}),      Quat::AngleAxis(160, {2, 1, 0.5f}),
        Quat::AngleAxis(160, {0.5f, -1, 2}),   Quat::Euler(20, 130, -40),
        Quat::AngleAxis(180, Vec3::Right()),   Quat::AngleAxis(180, Vec3::Forward()),
    };
    // A turn of 150 degrees has w = cos(75) = 0.259, so the matrix trace 4w^2 - 1 is about -0.73,
    // and at 180 degrees w is 0. A conversion that divides by w would lose accuracy or fail there,
    // so it has to start from the largest component instead.
    for (const Quat& q : rotations) {
        SCOPED_TRACE(testing::PrintToString(q));
        // The turned Forward and Up fix a rotation completely, so building from them must give q
        // back, though possibly with the opposite sign, which ExpectSameRotation accepts.
        const Quat rebuilt = Quat::LookRotation(q * Vec3::Forward(), q * Vec3::Up());
        ExpectUnit(rebuilt);
        ExpectSameRotation(rebuilt, q);
    }
}

TEST(MathQuatTest, LookRotationIsSkippedForNearZeroDirection) {
    // The limit is on the length: the last direction has two components of 0.5e-5 and a length of
    // 0.71e-5, still under 1e-5. Each of these must give the exact identity, so a caller gets a
    // usable rotation and not NaN.
    for (const Vec3 dir : {Vec3::Zero(), Vec3(1e-6f, 0, 0), Vec3(0, 0.5e-5f, -0.5e-5f)}) {
        SCOPED_TRACE(testing::Message() << "dir=(" << dir.x << "," << dir.y << "," << dir.z << ")");
        const Quat q = Quat::LookRotation(dir);
        EXPECT_TRUE(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1);
    }
}

TEST(MathQuatTest, LookRotationAlongUpStillFacesDirection) {
    struct Case {
        Vec3 forward, up;
    };
    // In these rows up is parallel to forward, opposite to it or zero, so their cross product is
    // zero and offers no side axis to build on. Another up direction has to be chosen. The facing
    // must still be right; the roll is free in this table and is fixed only by the check after the
    // loop.
    const Case cases[] = {
        {Vec3::Down(), Vec3::Up()},     {Vec3::Up(), Vec3::Up()},        {{0, -3, 0}, Vec3::Up()},
        {Vec3::Right(), Vec3::Right()}, {Vec3::Back(), Vec3::Forward()}, {Vec3::Forward(), Vec3::Zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward=(" << c.forward.x << "," << c.forward.y << "," << c.forward.z << ")");
        const Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        ExpectUnit(q);
        EXPECT_EQ(q.Forward(), c.forward.Normalized());
    }
    // A camera straight down keeps screen-up along world +z, like the level camera.
    EXPECT_EQ(Quat::LookRotation(Vec3::Down()) * Vec3::Up(), Vec3::Forward());
}

TEST(MathQuatTest, SlerpInterpolatesAlongShortestArc) {
    const Quat from = Quat::Identity();
    const Quat to = Quat::AngleAxis(90, Vec3::Up());
    struct Case {
        Quat b;
        float t;
        Quat expected;
    };
    // The negated end has a dot product of -0.707 with the identity. One end must be flipped when
    // the dot product is negative; otherwise the path would run the long way, through -270
    // degrees, and its midpoint would be -135 instead of 45.
    const Case cases[] = {
        {to, 0.5f, Quat::AngleAxis(45, Vec3::Up())},
        {to, 0.25f, Quat::AngleAxis(22.5f, Vec3::Up())},
        {to, 0, from},
        {to, 1, to},
        {to, -1, from},  // fraction clamped
        {to, 2, to},
        {Negated(to), 0.5f, Quat::AngleAxis(45, Vec3::Up())},  // same rotation, so no long way round
        {Quat::AngleAxis(-170, Vec3::Up()), 0.5f, Quat::AngleAxis(-85, Vec3::Up())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t);
        const Quat q = Quat::Slerp(from, c.b, c.t);
        ExpectUnit(q);
        ExpectSameRotation(q, c.expected);
    }
    // Midway between two arbitrary rotations is half the angle from each.
    const Quat a = Quat::Euler(10, 40, -20);
    const Quat b = Quat::Euler(-30, 160, 50);
    const Quat mid = Quat::Slerp(a, b, 0.5f);
    // These two rotations share no simple axis, so the midpoint is checked by angles: it must be
    // equally far from both ends and lie on the shortest path between them.
    EXPECT_NEAR(Quat::Angle(a, mid), Quat::Angle(a, b) * 0.5f, 1e-2f);
    EXPECT_NEAR(Quat::Angle(mid, b), Quat::Angle(a, b) * 0.5f, 1e-2f);
}

TEST(MathQuatTest, SlerpOfNearlyEqualRotationsStaysFiniteAndUnit) {
    // The rotations are 0.02 degrees apart. The cosine of half that is 1 - 1.5e-8, which rounds to
    // exactly 1 in float, so the usual weights would divide by the sine of a zero angle.
    // Near-equal inputs need another method, such as linear blending followed by normalising.
    const Quat a = Quat::AngleAxis(10.0f, Vec3::Up());
    const Quat b = Quat::AngleAxis(10.02f, Vec3::Up());
    const Quat q = Quat::Slerp(a, b, 0.5f);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    ExpectUnit(q);
    EXPECT_NEAR(Quat::Angle(q, Quat::AngleAxis(10.01f, Vec3::Up())), 0.0f, 2e-3f);
    ExpectSameRotation(Quat::Slerp(a, a, 0.3f), a);
}

TEST(MathQuatTest, AngleIsShortestRelativeRotationInDegrees) {
    struct Case {
        Quat a, b;
        float expected;
    };
    const Quat q = Quat::Euler(10, 20, 30);
    // A turn of 270 degrees is 90 the other way, and the result stays within 0 to 180. The 0.01
    // degree row needs more than a float arccosine of the dot product: that cosine rounds to 1,
    // the angle would come out as 0, and the error would be ten times the tolerance. The last row
    // turns an arbitrary q by a further 45 degrees, which must be measured whatever q is.
    const Case cases[] = {
        {Quat::Identity(), Quat::AngleAxis(30, Vec3::Up()), 30},
        {Quat::AngleAxis(10, Vec3::Right()), Quat::AngleAxis(100, Vec3::Right()), 90},
        {Quat::Identity(), Quat::AngleAxis(180, Vec3::Up()), 180},
        {Quat::Identity(), Quat::AngleAxis(270, Vec3::Up()), 90},
        {q, Negated(q), 0},
        {q, q, 0},
        {Quat::Identity(), Quat::AngleAxis(0.01f, Vec3::Forward()), 0.01f},
        {q, Quat::AngleAxis(45, Vec3::Up()) * q, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        EXPECT_NEAR(Quat::Angle(c.a, c.b), c.expected, 1e-3f);
        EXPECT_NEAR(Quat::Angle(c.b, c.a), c.expected, 1e-3f);
    }
}

TEST(MathQuatTest, ApproximatelyTreatsNegatedAsSameWithin1em5OnDot) {
    const Quat q = Quat::AngleAxis(90, Vec3::Up());
    struct Case {
        Quat a, b;
        bool expected;
    };
    // Against Identity, |dot| = cos(angle / 2): 1 - |dot| is 6.1e-6 at 0.4 deg and 1.6e-5 at 0.65 deg.
    const Case cases[] = {
        {q, q, true},
        {q, Negated(q), true},
        {q, Quat::AngleAxis(-270, Vec3::Up()), true},
        {Quat::Identity(), Quat::AngleAxis(0.4f, Vec3::Up()), true},
        {Quat::Identity(), Quat::AngleAxis(0.65f, Vec3::Up()), false},
        {Quat::Identity(), Negated(Quat::AngleAxis(0.65f, Vec3::Right())), false},
        {Quat::Identity(), q, false},
    };
    // AngleAxis(-270) gives the negated form of q without help from Negated: half of -270 is -135,
    // whose sine and cosine are both -0.707. Its dot product with q is about -1, so the comparison
    // has to use the absolute value.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dot=" << Quat::Dot(c.a, c.b));
        EXPECT_EQ(Approximately(c.a, c.b), c.expected);
        EXPECT_EQ(Approximately(c.b, c.a), c.expected);
    }
    EXPECT_FLOAT_EQ(Quat::Dot({1, 2, 3, 4}, {-1, 0.5f, 2, 1}), 10.0f);
}

// ---- Rgba --------------------------------------------------------------------------------------

TEST(MathRgbaTest, ConstructorsAndConstants) {
    // A default colour is fully transparent, the same as Clear, while the constructor with three
    // arguments fills in an alpha of 1.
    const Rgba def;
    EXPECT_TRUE(def.r == 0 && def.g == 0 && def.b == 0 && def.a == 0);
    const Rgba opaque{0.2f, 0.4f, 0.6f};
    EXPECT_EQ(opaque.a, 1.0f);
    EXPECT_EQ(Rgba::White(), Rgba(1, 1, 1, 1));
    EXPECT_EQ(Rgba::Black(), Rgba(0, 0, 0, 1));
    EXPECT_EQ(Rgba::Clear(), Rgba(0, 0, 0, 0));
    // These two differ in alpha alone, so this fails if the comparison leaves alpha out.
    EXPECT_NE(Rgba::Black(), Rgba::Clear());
}

TEST(MathRgbaTest, LerpClampsFractionButNotValues) {
    struct Case {
        Rgba from, to;
        float t;
        Rgba expected;
    };
    // Alpha is blended like the other channels: Clear to White at 0.5 gives an alpha of 0.5, and
    // an alpha going from 3 to 1 passes through 2 without being held to 1. Only the fraction is
    // limited, so 7 acts as 1.
    const Case cases[] = {
        {Rgba::Black(), Rgba::White(), 0.25f, {0.25f, 0.25f, 0.25f, 1}},
        {Rgba::Black(), Rgba::White(), -1, Rgba::Black()},
        {Rgba::Black(), Rgba::White(), 2, Rgba::White()},
        {Rgba::Clear(), Rgba::White(), 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}},
        // Over-bright and negative channels pass through untouched.
        {{2, -1, 0.5f, 3}, {4, 1, 0.5f, 1}, 0.5f, {3, 0, 0.5f, 2}},
        {{2, -1, 0.5f, 3}, {4, 1, 0.5f, 1}, 0, {2, -1, 0.5f, 3}},
        {{2, -1, 0.5f, 3}, {4, 1, 0.5f, 1}, 7, {4, 1, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t);
        EXPECT_EQ(Rgba::Lerp(c.from, c.to, c.t), c.expected);
    }
}

TEST(MathRgbaTest, EqualityThresholdIsSumOfSquaredDifferencesOf1em10) {
    struct Case {
        Rgba a, b;
        bool equal;
    };
    // With 0.49e-5 in each channel the sum is 4 * 0.24e-10 = 0.96e-10 and passes; 0.51e-5 gives
    // 1.04e-10 and does not, although no channel by itself comes near the limit.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0.99e-5f}, true},
        {{0, 0, 0, 0}, {0, 0, 0, 1.01e-5f}, false},
        {{0, 0, 0, 0}, {0.49e-5f, 0.49e-5f, 0.49e-5f, 0.49e-5f}, true},   // 0.96e-10 over four channels
        {{0, 0, 0, 0}, {0.51e-5f, 0.51e-5f, 0.51e-5f, 0.51e-5f}, false},  // 1.04e-10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a channel differs by " << c.b.a);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

// ---- Bounds ------------------------------------------------------------------------------------

TEST(MathBoundsTest, MinMaxSizeFromCentreAndExtents) {
    // Extents are half sizes: on x the box runs from 1 - 0.5 to 1 + 0.5, so its size is 1. Passing
    // a full size as extents would double the box.
    const Bounds box{{1, 2, 3}, {0.5f, 1, 2}};
    EXPECT_EQ(box.Min(), Vec3(0.5f, 1, 1));
    EXPECT_EQ(box.Max(), Vec3(1.5f, 3, 5));
    EXPECT_EQ(box.Size(), Vec3(1, 2, 4));
    // On x, -1 and 3 give the centre (-1 + 3) / 2 = 1 and the half size (3 + 1) / 2 = 2.
    const Bounds built = Bounds::FromMinMax({-1, 0, 2}, {3, 4, 6});
    EXPECT_EQ(built.center, Vec3(1, 2, 4));
    EXPECT_EQ(built.extents, Vec3(2, 2, 2));
}

TEST(MathBoundsTest, ContainsIncludesBoundary) {
    const Bounds box{{1, 2, 3}, {0.5f, 1, 2}};  // min (0.5, 1, 1), max (1.5, 3, 5)
    struct Case {
        Vec3 p;
        bool inside;
    };
    // The faces lie at values a float holds exactly, so the inclusive comparison can be tested
    // without tolerance. The last point is the centre mirrored through the origin, which a test
    // that ignored signs would accept.
    const Case cases[] = {
        {{1, 2, 3}, true},       {{1.5f, 2, 3}, true},  // on a face
        {{0.5f, 1, 1}, true},    {{1.5f, 3, 5}, true},  // on corners
        {{1.501f, 2, 3}, false}, {{1, 0.999f, 3}, false}, {{1, 2, 5.01f}, false}, {{-1, -2, -3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p=(" << c.p.x << "," << c.p.y << "," << c.p.z << ")");
        EXPECT_EQ(box.Contains(c.p), c.inside);
    }
}

TEST(MathBoundsTest, ClosestPointClampsToBox) {
    const Bounds box{{1, 2, 3}, {0.5f, 1, 2}};
    struct Case {
        Vec3 p, expected;
    };
    // Each axis is clamped by itself. For (1, -4, 9) x is already inside and stays, y is raised to
    // 1 and z is lowered to 5, which puts the result on an edge.
    const Case cases[] = {
        {{1.2f, 2.5f, 4}, {1.2f, 2.5f, 4}},  // inside: itself
        {{1.5f, 2, 3}, {1.5f, 2, 3}},        // on a face: itself
        {{10, 2, 3}, {1.5f, 2, 3}},          // off one face
        {{1, -4, 9}, {1, 1, 5}},             // off an edge
        {{-3, 9, -9}, {0.5f, 3, 1}},         // off a corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p=(" << c.p.x << "," << c.p.y << "," << c.p.z << ")");
        const Vec3 closest = box.ClosestPoint(c.p);
        EXPECT_EQ(closest, c.expected);
        // A clamped coordinate equals the face value, and faces count as inside, so the closest
        // point must itself pass Contains.
        EXPECT_TRUE(box.Contains(closest));
    }
}

TEST(MathBoundsTest, EncapsulateGrowsOnlyAsNeeded) {
    Bounds box{{0, 0, 0}, {1, 1, 1}};
    // The point lies inside on x and y and on the top face in z, so neither centre nor extents may
    // change.
    box.Encapsulate({0.5f, -0.5f, 1});
    EXPECT_EQ(box.center, Vec3(0, 0, 0));
    EXPECT_EQ(box.extents, Vec3(1, 1, 1));
    // Only the upper x side moves, from 1 to 3. The opposite side has to stay at -1, so the centre
    // shifts to x = 1 and the half size there grows to 2.
    box.Encapsulate({3, 0, 0});
    EXPECT_EQ(box.Min(), Vec3(-1, -1, -1));
    EXPECT_EQ(box.Max(), Vec3(3, 1, 1));
    box.Encapsulate({0, -5, 2});
    EXPECT_EQ(box.Min(), Vec3(-1, -5, -1));
    EXPECT_EQ(box.Max(), Vec3(3, 1, 2));
    // This corner was never added as a point, but it is inside, because the box keeps a separate
    // range for each axis and covers every combination of them.
    EXPECT_TRUE(box.Contains({3, -5, 2}));
}

}  // namespace

/*
 * Exercises a float wrapper that carries a list of change listeners. Setting a value notifies the
 * list; binary plus and unary minus tell the left or sole operand's listeners the result without
 * changing that operand, while copying and assigning pass the list on silently. Later tests turn
 * to plain number behaviour: operands narrowed to float, NaN in comparisons, rounding and range
 * checks on the way to integers, and text that follows a locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "game/foundation/feloat.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Conversions to characters have no meaning for a number and must not compile.
static_assert(!std::is_constructible_v<char, feloat>);
static_assert(!std::is_constructible_v<wchar_t, feloat>);
static_assert(!std::is_convertible_v<float, feloat>);  // f = 2.0f would drop f's listeners
// is_constructible also accepts explicit conversions. std::uint8_t is unsigned char, a type
// distinct from char, so the ban on characters above does not cover it.
static_assert(std::is_constructible_v<std::int64_t, feloat> && std::is_constructible_v<std::uint8_t, feloat>);

// Remembers every value a feloat's listeners were told.
struct Heard {
    std::vector<float> values;
    // The callback captures this, so a Heard must stay at its address and outlive the last set on
    // the feloat, and on copies or sums that took over its listeners.
    feloat::ListenerId Listen(feloat& f) {
        return f.SubscribeOnChange([this](float v) { values.push_back(v); });
    }
};

TEST(feloatTest, EverySetNotifiesEachListenerOnceInOrderEvenWhenUnchanged) {
    feloat f(3.0f);
    std::vector<int> order;
    f.SubscribeOnChange([&](float) { order.push_back(1); });
    f.SubscribeOnChange([&](float) { order.push_back(2); });
    // Sets the value it already has; a comparison that skipped equal values would leave order
    // empty.
    f.SetVal(3.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.Val(), 3.0f);
}

TEST(feloatTest, SumTellsTheLeftOperandsListenersAndLeavesItAlone) {
    feloat a(2.0f), b(5.0f);
    Heard heardA, heardB;
    heardA.Listen(a);
    heardB.Listen(b);

    feloat sum = a + b;

    EXPECT_EQ(sum.Val(), 7.0f);
    EXPECT_EQ(a.Val(), 2.0f);
    EXPECT_EQ(heardA.values, std::vector<float>{7.0f});
    EXPECT_TRUE(heardB.values.empty());
    sum.SetVal(9.0f);  // the result carries a's listeners
    EXPECT_EQ(heardA.values, (std::vector<float>{7.0f, 9.0f}));
}

TEST(feloatTest, UnaryPlusTellsNobodyAndUnaryMinusTellsTheNegation) {
    feloat a(4.0f);
    Heard heard;
    heard.Listen(a);
    const feloat plus = +a;
    EXPECT_EQ(plus.Val(), 4.0f);
    EXPECT_TRUE(heard.values.empty());
    // The listener hears -4 although a itself stays at 4: the result notifies, not a change of the
    // operand.
    const feloat minus = -a;
    EXPECT_EQ(minus.Val(), -4.0f);
    EXPECT_EQ(a.Val(), 4.0f);
    EXPECT_EQ(heard.values, std::vector<float>{-4.0f});
}

// Each kind of right operand is brought to float before the float operation. 2^24 is where float
// steps become 2, so computing in double and narrowing afterwards gives a different answer.
TEST(feloatTest, RightOperandsAreNarrowedToFloatFirst) {
    const feloat big(16777216.0f);
    struct Case {
        feloat result;
        float expected;
    };
    // In the third case the exact sum lies just above 16777217, halfway between two floats, so
    // narrowing it afterwards would round up to 16777218. Narrowed first, the right operand is
    // exactly 1 and the tie goes to the even 16777216. In the fourth, 16777217 becomes 16777216
    // before 0.5 is added, and the half is then lost as well.
    const Case cases[] = {
        {big + feloat(1.0f), 16777216.0f},             // ties to even in float
        {big + 1.0f, 16777216.0f},                     //
        {big + (1.0 + 1.0 / (1 << 25)), 16777216.0f},  // in double: 16777218
        {feloat(0.5f) + 16777217, 16777216.0f},        // int to float first: 16777216 + 0.5
        {big - 2, 16777214.0f},
        {feloat(1.5f) * 2.0, 3.0f},
        {feloat(1.0f) / 4, 0.25f},
        {feloat(1.0f) / 0.0f, Inf},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result.Val(), c.expected);
}

TEST(feloatTest, CopyAndAssignmentTellNobodyAndShareTheList) {
    feloat original(1.0f);
    Heard heard;
    heard.Listen(original);
    feloat copy(original);
    feloat assigned;
    assigned = original;
    EXPECT_TRUE(heard.values.empty());
    EXPECT_EQ(assigned.Val(), 1.0f);
    // One Heard sits in three lists, so sets on the copy and on the assigned object both reach it,
    // in the order they are made.
    copy.SetVal(2.0f);
    assigned.SetVal(3.0f);
    EXPECT_EQ(heard.values, (std::vector<float>{2.0f, 3.0f}));
}

TEST(feloatTest, SubscribingOnACopyChangesOnlyThatCopy) {
    feloat original(1.0f);
    Heard shared, onCopy;
    const feloat::ListenerId sharedId = shared.Listen(original);
    feloat copy = original;
    onCopy.Listen(copy);
    // The copy holds the listener under the same id, so the id obtained from the original works
    // here, yet the removal leaves the original's list as it was.
    EXPECT_TRUE(copy.UnsubscribeOnChange(sharedId));

    original.SetVal(5.0f);
    copy.SetVal(6.0f);

    // By now the original has only the first listener and the copy only the second, so 5 and 6
    // each reach one of them.
    EXPECT_EQ(shared.values, std::vector<float>{5.0f});
    EXPECT_EQ(onCopy.values, std::vector<float>{6.0f});
}

TEST(feloatTest, UnsubscribeTakesOutOnlyTheListenerItNames) {
    feloat f;
    int calls = 0;
    const auto count = [&](float) { ++calls; };
    const feloat::ListenerId first = f.SubscribeOnChange(count);
    f.SubscribeOnChange(count);  // the same callable twice is two listeners
    f.SetVal(1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(f.UnsubscribeOnChange(first));
    // An id is good for one removal, and a default-made id names no listener; both cases report
    // false and leave the list alone.
    EXPECT_FALSE(f.UnsubscribeOnChange(first));
    EXPECT_FALSE(f.UnsubscribeOnChange(feloat::ListenerId{}));
    f.SetVal(2.0f);
    // Two calls from the first set and one from the listener still subscribed.
    EXPECT_EQ(calls, 3);
}

// The list notified is the one that stood when the set began.
TEST(feloatTest, ListenerAddedDuringANotificationHearsFromTheNextSet) {
    feloat f;
    Heard late;
    bool added = false;
    f.SubscribeOnChange([&](float) {
        // Subscribes from inside the notification, which the feloat has to allow. Without the
        // flag, the second set would add Heard again.
        if (!added) late.Listen(f);
        added = true;
    });
    f.SetVal(1.0f);
    EXPECT_TRUE(late.values.empty());
    f.SetVal(2.0f);
    EXPECT_EQ(late.values, std::vector<float>{2.0f});
}

TEST(feloatTest, ConcurrentSubscriptionsAreAllKept) {
    feloat f;
    std::atomic<int> calls{0};
    constexpr int Threads = 4, Each = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < Each; ++i) f.SubscribeOnChange([&](float) { ++calls; });
        });
    // Joining first makes sure that the subscriptions are finished before the set. It must then
    // reach 4 * 200 = 800 listeners; two threads overwriting each other's list would lose some.
    for (std::thread& thread : threads) thread.join();
    f.SetVal(1.0f);
    EXPECT_EQ(calls.load(), Threads * Each);
}

TEST(feloatTest, NaNEqualsNaNButHasNoOrder) {
    const feloat nan(NaN), other(NaN), one(1.0f);
    // Unlike plain floats, where NaN == NaN is false, two NaN values count as equal here.
    EXPECT_TRUE(nan == other);
    EXPECT_TRUE(nan == NaN);
    EXPECT_TRUE(nan == static_cast<double>(NaN));
    EXPECT_FALSE(nan != other);
    EXPECT_TRUE(nan != one);
    // Although == holds for two NaNs, >= and <= stay false, so neither may be worked out as
    // "greater or equal" from the two parts.
    EXPECT_FALSE(nan > other || nan < other || nan >= other || nan <= other);
    EXPECT_FALSE(nan > 1.0f || nan < 1.0f || nan >= 1 || nan <= 1.0);
    EXPECT_FALSE(one > nan || one < nan || one >= nan || one <= nan);
}

TEST(feloatTest, ComparisonsNarrowADoubleFirst) {
    const feloat one(1.0f);
    // Just above 1 the float steps are about 1.2e-7, so 1 + 1e-9 narrows to exactly 1 and the two
    // compare equal, not less.
    const double justAbove = 1.0 + 1e-9;
    EXPECT_TRUE(one == justAbove);
    EXPECT_FALSE(one < justAbove);
    EXPECT_TRUE(one <= justAbove);
    EXPECT_TRUE(one < 2);
    EXPECT_TRUE(feloat(-0.0f) == 0.0f);
    EXPECT_TRUE(2.0f > one);  // the other way round works as well
}

TEST(feloatTest, CompareToOrdersNaNFirst) {
    struct Case {
        float left, right;
        int expected;
    };
    // Here NaN has a place, below -Inf and equal to itself, where the operators give it no order.
    // The two zeros compare as 0 whatever their sign.
    const Case cases[] = {
        {1, 2, -1},      {2, 1, 1},      {-0.0f, 0.0f, 0}, {NaN, NaN, 0},
        {NaN, -Inf, -1}, {-Inf, NaN, 1}, {Inf, Inf, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feloat(c.left).CompareTo(c.right), c.expected) << c.left << " vs " << c.right;
        EXPECT_EQ(feloat(c.left).CompareTo(feloat(c.right)), c.expected) << c.left << " vs " << c.right;
    }
}

TEST(feloatTest, IntegersRoundHalfToEven) {
    struct Case {
        float value;
        std::int32_t expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The last value is 2^31 - 128,
    // the largest float that still fits an int32.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},
                          {1.5f, 2}, {2.4f, 2}, {2.6f, 3},   {-0.4f, 0},  {2147483520.0f, 2147483520}};
    for (const Case& c : cases) EXPECT_EQ(static_cast<std::int32_t>(feloat(c.value)), c.expected) << c.value;
    // The range is judged after rounding: 254.5, -0.5 and -128.5 are ties that go to 254, 0 and
    // -128, all inside their types.
    EXPECT_EQ(static_cast<std::uint8_t>(feloat(254.5f)), 254);
    EXPECT_EQ(static_cast<std::uint8_t>(feloat(-0.5f)), 0);
    EXPECT_EQ(static_cast<std::int8_t>(feloat(-128.5f)), -128);
    EXPECT_EQ(static_cast<std::int64_t>(feloat(-9.2233720e18f)), std::numeric_limits<std::int64_t>::min());
    // This literal rounds to 2^64 - 2^40, the largest float below 2^64.
    EXPECT_EQ(static_cast<std::uint64_t>(feloat(1.8446743e19f)), 18446742974197923840u);
}

// Expects the cast to T to throw rather than clamp or wrap. The outer cast to void only discards
// the unused result.
template <class T>
void ExpectOverflow(float value) {
    EXPECT_THROW(static_cast<void>(static_cast<T>(feloat(value))), std::overflow_error) << value;
}

TEST(feloatTest, IntegersOutOfRangeThrowOverflow) {
    for (const float bad : {NaN, Inf, -Inf}) {
        ExpectOverflow<std::int8_t>(bad);
        ExpectOverflow<std::uint16_t>(bad);
        ExpectOverflow<std::int32_t>(bad);
        ExpectOverflow<std::uint64_t>(bad);
    }
    ExpectOverflow<std::int8_t>(127.5f);  // rounds up to 128
    ExpectOverflow<std::int8_t>(-129.0f);
    // The tie 255.5 goes to the even 256, and below it -0.6 goes to -1; both leave the type's
    // range only through rounding.
    ExpectOverflow<std::uint8_t>(255.5f);
    ExpectOverflow<std::uint8_t>(-0.6f);
    ExpectOverflow<std::int16_t>(32768.0f);
    ExpectOverflow<std::uint16_t>(65535.5f);
    ExpectOverflow<std::int32_t>(2147483648.0f);
    ExpectOverflow<std::uint32_t>(4294967296.0f);
    ExpectOverflow<std::int64_t>(9.2233720e18f);   // 2^63
    ExpectOverflow<std::uint64_t>(1.8446744e19f);  // 2^64
    ExpectOverflow<std::uint64_t>(-1.0f);
}

TEST(feloatTest, BoolIsTrueForAnyNonZero) {
    EXPECT_FALSE(static_cast<bool>(feloat(0.0f)));
    EXPECT_FALSE(static_cast<bool>(feloat(-0.0f)));
    EXPECT_TRUE(static_cast<bool>(feloat(0.001f)));
    EXPECT_TRUE(static_cast<bool>(feloat(-3.0f)));
    // NaN differs from zero, so it counts as true.
    EXPECT_TRUE(static_cast<bool>(feloat(NaN)));
    // Widening keeps the float's own value, which is not the double 0.1.
    EXPECT_EQ(static_cast<double>(feloat(0.1f)), static_cast<double>(0.1f));
}

// A locale that writes a decimal comma, as many players' phones do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(feloatTest, TextFollowsTheLocale) {
    // The locale takes ownership of the facet and deletes it with its last copy, so the new needs
    // no delete.
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    EXPECT_EQ(feloat(1.5f).ToString(std::locale::classic()), "1.5");
    EXPECT_EQ(feloat(1.5f).ToString(comma), "1,5");
    const std::locale previous = std::locale::global(comma);
    const std::string text = feloat(-2.25f).ToString();
    // Put back before the checks, so that the comma does not leak into later tests through the
    // process-wide locale.
    std::locale::global(previous);
    EXPECT_EQ(text, "-2,25");
    // The text is "0.1" and not the longer decimal expansion of the stored float, roughly
    // 0.100000001.
    EXPECT_EQ(feloat(0.1f).ToString(), "0.1");
}

}  // namespace

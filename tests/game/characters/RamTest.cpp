// Rams: the case table with its pushes, damage, spilt food and the player's feedback; the player's
// near-tie advantage; the once-per-contact guard; death.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/DroppedFoodHolder.h"
#include "game/food/Food.h"
#include "game/food/LevelFoodManager.h"
#include "game/foundation/ObjectCollision.h"
#include "platform/Animation.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "runtime/services/HapticsRecorder.h"
#include "runtime/services/SoundRecorder.h"
#include "support/FoodArena.h"

namespace {

// The characters stand 10 apart and never meet on their own: every contact is raised by hand
// through Touch, so a test decides who hears of it, in what order and with which normal. The
// outcome is read from the bodies, the triggers, the dropped food and the recorders for sound and
// haptics.
class Rams : public FoodArenaTest {
protected:
    void SetUp() override {
        AddFoodTemplates();
        AddTemplate(
            "template: DieEffect\nobject:\n  components: [{type: ParticleSystem, playOnAwake: false}]\n");
        std::string objects = CharacterEntry("Player", "PlayerCharacter", {0, 0, 0});
        objects += CharacterEntry("Opp", "Character", {10, 0, 0},
                                  "        _vfx_Die_Prefab: {template: DieEffect}\n");
        objects += CharacterEntry("Opp2", "Character", {-10, 0, 0});
        objects += CharacterEntry("Tutor", "Character", {0, 0, 10}, "        _isTutorialCharacter: true\n");
        // Carries the opponents' tag but has no character component, for the test of contacts that
        // must be ignored.
        objects += "  - name: Rock\n    tag: Opponent\n";
        BuildLevel(LevelYaml(objects));
        player = Find<PlayerCharacter>("Player");
        opp = Find<Character>("Opp");
        opp2 = Find<Character>("Opp2");
        tutor = Find<Character>("Tutor");
        // All four are checked here because the tests dereference them freely.
        ASSERT_TRUE(player && opp && opp2 && tutor);
        sounds = host.System<SoundRecorder>();
        haptics = host.System<HapticsRecorder>();
    }

    // What the relay of `receiver` hands on when it begins touching `other`; the normal points
    // from `other` towards `receiver`.
    static void Touch(Character& receiver, SceneObject& other, Vec3 normal) {
        ContactReport record;
        record.other = &other;
        record.pointCount = 1;
        record.points[0] = {receiver.GetTransform().Position(), normal, -0.01f};
        // Only the receiver's relay is raised. A real contact is heard by both sides, so a test
        // that needs the second half must call Touch again with the roles and the normal reversed.
        receiver.GetSceneObject().GetComponent<ObjectCollision>()->Event_ObjectEnter.Raise(record);
    }
    static void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
    }
    static Vec3 Velocity(Character& c) { return c.GetSceneObject().GetComponent<Rigidbody>()->Velocity(); }
    static bool Armed(Character& c, const char* trigger) {
        return c.GetSceneObject().GetComponent<Animator>()->IsTriggerArmed(trigger);
    }
    static int Carriers() { return static_cast<int>(FindObjectsOfType<DroppedFoodHolder>().size()); }
    // Adds up the fat of the food still held by carriers, which can be more than the spill asked
    // for, since food comes in whole pieces.
    static float SpiltFat() {
        float fat = 0;
        for (const DroppedFoodHolder* carrier : FindObjectsOfType<DroppedFoodHolder>())
            fat += carrier->CarriedFood()->Fat();
        return fat;
    }
    // Sets the fat before the rush and then checks the rush state both ways, so a case can't run
    // with a rush that failed to start or one left over from before.
    void Prepare(Character& c, float fat, bool rush) {
        c.SetFat(fat);
        if (rush) c.SetSugarRushFat(10000);
        ASSERT_EQ(c.IsSugarRushActive(), rush);
    }

    PlayerCharacter* player = nullptr;
    Character* opp = nullptr;
    Character* opp2 = nullptr;
    Character* tutor = nullptr;
    SoundRecorder* sounds = nullptr;
    HapticsRecorder* haptics = nullptr;
};

// Seen from the character whose callback resolves the contact, the handler; None means that nobody
// loses fat.
enum class Side { None, Handler, Other };

// One ram and all its results. The suffix S marks the handler, which hears of the contact, and O
// the other side. The rows cover both roles for the player, because the result must depend on fat
// and rush and not on who hears of the contact first.
struct RamRow {
    const char* name;
    bool handlerIsPlayer, otherIsPlayer;
    float fatS, fatO;
    bool rushS, rushO;
    // expected
    float e, forceS, timeS;
    // Null means that no trigger is armed: a winner in a rush shows none, while one that wins by
    // weight shows "Push".
    const char* triggerS;
    float forceO, timeO;
    const char* triggerO;
    Side loser;
    // Normal damage is 30 plus 2 for each full 10 kg of difference: 25 kg apart gives 34 and 5 kg
    // apart gives 30. A thinner winner in a rush deals 45 in the row with 50 against 150. The
    // spill is the smallest of 15, seven tenths of the damage and the fat the loser has.
    float damage, spilt;
    // Sounds and pulses are for the player alone: "hit" with a light impact for winning, "thud"
    // with a selection pulse for losing. Rams between two opponents, and those without a loser,
    // stay silent.
    std::vector<std::string> sounds;
    std::vector<HapticKind> pulses;
};

// The factor is the square root of half the fat difference, here for 100 kg. A player thinner by
// less than a tenth counts as 1 kg heavier, so 95 against 100 gives the root of 0.5 and not of
// 2.5, unless the opponent is in a rush.
const float e100 = std::sqrt(50.0f);  // 7.071

// clang-format off
const RamRow Rows[] = {
    {"BothInRushAreThrownApartSilently", true, false, 50, 30, true, true,
     std::sqrt(10.0f), 70, 0.4f, nullptr, 70, 0.4f, nullptr, Side::None, 0, 0, {}, {}},
    {"EvenFatIsAStandOffWithoutImpulse", true, false, 40, 40, false, false,
     0, 24, 0.8f, "GetPushed", 24, 0.8f, "GetPushed", Side::None, 0, 0, {}, {}},
    {"ThinnerHandlerInRushWinsWithRushDamage", false, true, 50, 150, true, false,
     e100, 24, 0.15f, nullptr, 160, 0.8f, "GetPushed", Side::Other, 45, 15, {"boing", "thud"}, {HapticKind::Selection}},
    {"HeavierHandlerInRushWinsWithNormalDamage", true, false, 200, 100, true, false,
     e100, 24, 0.15f, nullptr, 160, 0.8f, "GetPushed", Side::Other, 50, 15, {"boing", "hit"}, {HapticKind::LightImpact}},
    {"HeavierHandlerWinsByWeightAndTheLightOneDies", false, false, 120, 20, false, false,
     e100, 24, 0.15f, "Push", 160, 0.8f, "GetPushed", Side::Other, 50, 15, {}, {}},
    {"OtherInRushWinsWhileThinner", true, false, 150, 50, false, true,
     e100, 160, 0.8f, "GetPushed", 24, 0.15f, nullptr, Side::Handler, 45, 15, {"boing", "thud"}, {HapticKind::Selection}},
    {"OtherWinsByWeightAndTheThinHandlerDies", false, true, 20, 45, false, false,
     std::sqrt(12.5f), 160, 0.8f, "GetPushed", 24, 0.15f, "Push", Side::Handler, 34, 15, {"boing", "hit"}, {HapticKind::LightImpact}},
    {"SpillIsCappedByTheLosersFat", false, false, 30, 10, false, false,
     std::sqrt(10.0f), 24, 0.15f, "Push", 160, 0.8f, "GetPushed", Side::Other, 34, 10, {}, {}},
    {"PlayerThinnerByLessThanATenthWinsAsIfOneKgHeavier", true, false, 95, 100, false, false,
     std::sqrt(0.5f), 24, 0.15f, "Push", 160, 0.8f, "GetPushed", Side::Other, 30, 15, {"boing", "hit"}, {HapticKind::LightImpact}},
    {"TheAdvantageHoldsWhenTheOpponentHandles", false, true, 100, 95, false, false,
     std::sqrt(0.5f), 160, 0.8f, "GetPushed", 24, 0.15f, "Push", Side::Handler, 30, 15, {"boing", "hit"}, {HapticKind::LightImpact}},
    {"PlayerThinnerByFifteenPercentLoses", true, false, 85, 100, false, false,
     std::sqrt(7.5f), 160, 0.8f, "GetPushed", 24, 0.15f, "Push", Side::Handler, 32, 15, {"boing", "thud"}, {HapticKind::Selection}},
    {"NoAdvantageWhileTheOpponentIsInRush", true, false, 95, 100, false, true,
     std::sqrt(2.5f), 160, 0.8f, "GetPushed", 24, 0.15f, nullptr, Side::Handler, 30, 15, {"boing", "thud"}, {HapticKind::Selection}},
};
// clang-format on

class RamTable : public Rams, public ::testing::WithParamInterface<RamRow> {};

TEST_P(RamTable, PushesDamagesSpillsAndTellsThePlayer) {
    const RamRow& r = GetParam();
    Character& s = r.handlerIsPlayer ? *player : *opp;
    // The second opponent is used when neither side is the player, so the two are always different
    // characters. The cast gives both branches the same type.
    Character& o = r.otherIsPlayer ? static_cast<Character&>(*player) : (r.handlerIsPlayer ? *opp : *opp2);
    Prepare(s, r.fatS, r.rushS);
    Prepare(o, r.fatO, r.rushO);
    // Starting the player's rush in Prepare plays sounds and a pulse of its own, which must not be
    // counted with those of the ram.
    sounds->Clear();
    haptics->Clear();
    // With its height this normal is slightly longer than 1, and without it exactly 1 long.
    // Normalising it before the height is dropped would therefore show up as too low a speed.
    const Vec3 n{0.6f, 0.3f, 0.8f};  // from o towards s; its height is dropped, the rest kept as it is

    Touch(s, o.GetSceneObject(), n);

    const Vec3 flat{n.x, 0, n.z};
    // For force 24 and a difference of 100 kg this is 24 x 7.071 = 169.7 along the normal: about
    // 101.8 in x and 135.8 in z.
    ExpectNear(Velocity(s), flat * (r.forceS * r.e), "the handler along +n");
    ExpectNear(Velocity(o), flat * (-r.forceO * r.e), "the other along -n");
    EXPECT_FLOAT_EQ(s.PushTimeLeft(), r.timeS);
    EXPECT_FLOAT_EQ(o.PushTimeLeft(), r.timeO);
    // At most one side loses fat; the other must come out with exactly what it had.
    const float lossS = r.loser == Side::Handler ? r.damage : 0.0f;
    const float lossO = r.loser == Side::Other ? r.damage : 0.0f;
    for (const auto& [who, trigger] : {std::pair{&s, r.triggerS}, std::pair{&o, r.triggerO}}) {
        // A loser that dies shows its death instead (a new trigger disarms the one before).
        const std::string shown = who->IsDead() ? "Die" : (trigger ? trigger : "");
        // All three triggers are checked for both sides, so an extra one left armed fails as well
        // as a missing one.
        for (const char* t : {"Push", "GetPushed", "Die"}) EXPECT_EQ(Armed(*who, t), shown == t) << t;
    }
    // A loss greater than the fat stops at 0: 20 kg less 50 leaves 0 and kills.
    EXPECT_NEAR(s.CurrentFatAmount(), std::max(r.fatS - lossS, 0.0f), 1e-3);
    EXPECT_NEAR(o.CurrentFatAmount(), std::max(r.fatO - lossO, 0.0f), 1e-3);
    EXPECT_EQ(s.IsDead(), r.fatS - lossS <= 0);
    EXPECT_EQ(o.IsDead(), r.fatO - lossO <= 0);
    // Apples weigh 1 kg: the spill is a whole number of them, at least the amount.
    EXPECT_EQ(Carriers(), static_cast<int>(std::ceil(r.spilt)));
    EXPECT_GE(SpiltFat(), r.spilt);
    EXPECT_EQ(sounds->Played(), r.sounds);
    EXPECT_EQ(haptics->Pulses(), r.pulses);
}

// Each row's name becomes part of its test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Character, RamTable, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<RamRow>& row) {
                             return std::string(row.param.name);
                         });

// The handler's tuning sets the damage, which never falls below the minimum; the spill is seven
// tenths of it when that is less than 15 kg.
TEST_F(Rams, TheHandlersTuningSetsTheDamageAndTheSpillIsSevenTenthsOfIt) {
    // 300 against 280 is 20 kg apart, two full tens, so the handler's base gains 2 x 2.
    Prepare(*opp, 300, false);
    Prepare(*opp2, 280, false);
    opp->NormalPushBaseDamage = 10;    // 10 + 2 x 2 = 14, raised to the minimum 20
    opp2->NormalPushBaseDamage = 100;  // the other side's tuning plays no part
    Touch(*opp, opp2->GetSceneObject(), {1, 0, 0});
    // 280 less the minimum of 20. With the base of the other side the loss would have been 104.
    EXPECT_FLOAT_EQ(opp2->CurrentFatAmount(), 260);
    // Seven tenths of 20 is 14, below the limit of 15, and the apples weigh 1 kg each.
    EXPECT_EQ(Carriers(), 14);
    EXPECT_FLOAT_EQ(SpiltFat(), 14);
}

TEST_F(Rams, TheSpillFliesFromTheLoserAlongItsImpulseAndComesBeforeTheLoss) {
    Prepare(*opp, 120, false);
    Prepare(*opp2, 20, false);
    // -1 means that no change has been heard yet, so just the first change after the ram is
    // recorded and a missing event also fails the test.
    float fatWhenSpilt = -1;
    // The first carrier's creation is the moment of the spill.
    const Vec3 loserAt = opp2->GetTransform().Position();
    // Subscribed after Prepare, whose SetFat would otherwise raise the event before there is any
    // ram.
    opp2->Event_CurrentFatChange.Subscribe([&](Character*, float) {
        if (fatWhenSpilt < 0) fatWhenSpilt = Carriers() > 0 ? 1.0f : 0.0f;
    });
    Touch(*opp, opp2->GetSceneObject(), {1, 0, 0});
    EXPECT_EQ(fatWhenSpilt, 1.0f) << "the food exists before the loser loses the fat";
    // Looked at before any physics step, while the food is still where it was created.
    for (const DroppedFoodHolder* carrier : FindObjectsOfType<DroppedFoodHolder>())
        EXPECT_EQ(carrier->GetTransform().Position(), loserAt);
    host.PhysicsFrames(1);
    for (const DroppedFoodHolder* carrier : FindObjectsOfType<DroppedFoodHolder>()) {
        const Vec3 v = carrier->GetSceneObject().GetComponent<Rigidbody>()->Velocity();
        // The normal points from the loser to the handler along +x, so the loser and its food go
        // the opposite way.
        EXPECT_LT(v.x, 0) << "thrown the way the loser was pushed (-x)";
        EXPECT_NEAR(v.z, 0, 1e-4);
    }
}

// The first two rows swap winner and loser within the same pair, so the mark can't come from the
// winner or the loser alone; the last row, without the tutorial character, shows that ordinary
// food stays unmarked.
TEST_F(Rams, FoodKnockedOutWithATutorialCharacterIsTutorialFoodWhicheverWins) {
    const struct {
        Character* winner;
        Character* loser;
        bool tutorial;
    } rows[] = {{tutor, opp, true}, {opp, tutor, true}, {opp, opp2, false}};
    for (const auto& r : rows) {
        // The food of the previous row is removed at once, so that the checks below see just what
        // this ram spilt.
        for (DroppedFoodHolder* carrier : FindObjectsOfType<DroppedFoodHolder>())
            DestroyImmediate(&carrier->GetSceneObject());
        // Fat is set anew in each row. 100 against 50 costs the loser 40 and leaves it alive with
        // 10, so it can take part in the next row.
        Prepare(*r.winner, 100, false);
        Prepare(*r.loser, 50, false);
        Touch(*r.winner, r.loser->GetSceneObject(), {1, 0, 0});
        const auto carriers = FindObjectsOfType<DroppedFoodHolder>();
        // Without this check, a ram that spilt nothing would pass, as the loop would have nothing
        // to look at.
        ASSERT_FALSE(carriers.empty());
        for (const DroppedFoodHolder* carrier : carriers)
            EXPECT_EQ(carrier->CarriedFood()->IsTutorialFood(), r.tutorial)
                << r.winner->GetSceneObject().Name();
        // The same pair meets again in the second row. With the guard entry still in place, that
        // ram would be taken for the second half of this contact and be skipped.
        Touch(*r.loser, r.winner->GetSceneObject(),
              {-1, 0, 0});  // the loser's own callback takes the guard back
    }
}

// The first callback resolves the ram for both sides and leaves a guard entry for the pair; the
// partner's callback uses the entry up and does nothing else. After that the pair is free to ram
// again, with either side first.
TEST_F(Rams, EachContactIsResolvedOnceWhicheverSideHearsOfItFirst) {
    Prepare(*opp, 100, false);
    Prepare(*opp2, 50, false);
    Touch(*opp, opp2->GetSceneObject(), {1, 0, 0});
    // The two are 50 kg apart, five full tens, so the damage is 30 + 10 = 40.
    EXPECT_FLOAT_EQ(opp2->CurrentFatAmount(), 50 - 40);
    Touch(*opp2, opp->GetSceneObject(), {-1, 0, 0});  // the same contact, from the other side
    EXPECT_FLOAT_EQ(opp2->CurrentFatAmount(), 10) << "only the guard entry is taken back";
    EXPECT_FLOAT_EQ(opp->CurrentFatAmount(), 100);
    Touch(*opp2, opp->GetSceneObject(), {-1, 0, 0});  // a new contact, heard by the thin one first
    // 90 kg apart gives 30 + 18 = 48, more than the 10 kg left.
    EXPECT_TRUE(opp2->IsDead()) << "it resolves again: 10 kg against 100 loses 48";
}

TEST_F(Rams, AContactWithSomethingThatIsNoCharacterIsIgnored) {
    Prepare(*opp, 50, false);
    SceneObject* rock = nullptr;
    // Searched among the root objects by name, because the rock has no component to look it up by.
    for (SceneObject* o : host.World().DefaultScene()->RootObjects())
        if (o->Name() == "Rock") rock = o;
    ASSERT_NE(rock, nullptr);
    // The rock has the opponents' tag, so the tag alone must not be enough to start a ram.
    Touch(*opp, *rock, {1, 0, 0});
    EXPECT_FALSE(opp->IsPushed());
    EXPECT_EQ(Velocity(*opp), Vec3::Zero());
}

TEST_F(Rams, ADeadCharacterNeitherRamsNorIsRammed) {
    Prepare(*opp, 50, false);
    Prepare(*opp2, 20, false);
    opp2->Die();
    // The dead character is first the other side and then the handler, as the check for death has
    // to hold in both roles.
    Touch(*opp, opp2->GetSceneObject(), {1, 0, 0});
    Touch(*opp2, opp->GetSceneObject(), {1, 0, 0});
    EXPECT_FALSE(opp->IsPushed());
    EXPECT_EQ(Carriers(), 0);
}

// The state is captured inside the listener, because the order is the point: by the time it is
// told, the trigger is armed, the effect exists and the character has left the level's list.
// Looking after the call could not tell one order from another.
TEST_F(Rams, DeathTriggersItsEffectLeavesTheLevelAndOnlyThenTellsTheListeners) {
    Prepare(*opp, 10, false);
    // Both flags start at the value that fails, so the test can't pass without the event.
    bool listedAtDeath = true, armedAtDeath = false;
    int effectsAtDeath = 0, deaths = 0;
    opp->Event_OnDie.Subscribe([&](Character* dead) {
        ++deaths;
        const auto& alive = LevelController::Instance()->AliveChars();
        listedAtDeath = std::find(alive.begin(), alive.end(), Ref<Character>(dead)) != alive.end();
        armedAtDeath = Armed(*dead, "Die");
        effectsAtDeath = static_cast<int>(FindObjectsOfType<ParticleSystem>().size());
    });
    // Takes all of its 10 kg, so the death comes from the loss of fat and not from a ram.
    opp->RemoveFat(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(listedAtDeath);
    EXPECT_TRUE(armedAtDeath);
    // The count must be exactly 1 for the lookup below, which takes the first particle system as
    // the effect.
    ASSERT_EQ(effectsAtDeath, 1);
    const ParticleSystem* effect = FindObjectsOfType<ParticleSystem>()[0];
    EXPECT_EQ(effect->GetTransform().Position(), opp->GetTransform().Position());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(Carriers(), 0) << "death drops no food of its own";
}

}  // namespace

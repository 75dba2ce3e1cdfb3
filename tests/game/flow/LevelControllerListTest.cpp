// The level controller's side that characters rely on: the ranking list, the showdown flag and
// the level-finish event.
#include <gtest/gtest.h>

#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "support/GameScene.h"

namespace {

// Fixture with the player and one opponent. Every finish event is appended to a list, so a
// repeated or contradictory result shows up as an extra entry.
class LevelList : public GameSceneTest {
protected:
    void SetUp() override {
        Build(ArenaYaml());
        host.Frame(0.02f);
        level = LevelController::Instance();
        player = PlayerCharacter::Instance();
        opponent = Find<Character>("Opponent");
        level->Event_LevelFinish.Subscribe([this](bool success) { results.push_back(success); });
    }
    LevelController* level = nullptr;
    PlayerCharacter* player = nullptr;
    Character* opponent = nullptr;
    std::vector<bool> results;
};

TEST_F(LevelList, ACharacterIsListedOnceAndRemovingAStrangerDecidesNothing) {
    // The opponent is already listed from the scene start, so adding it again must leave the count
    // at 2.
    level->AddCharacterToList(opponent);
    EXPECT_EQ(level->AliveChars().size(), 2u);
    level->RemoveCharacterFromList(opponent);
    // By now the opponent is a stranger to the list; a second win would make the results {true,
    // true}.
    level->RemoveCharacterFromList(opponent);
    EXPECT_EQ(level->AliveChars().size(), 1u);
    EXPECT_EQ(results, std::vector<bool>{true}) << "the player is left alone: a win, once";
}

TEST_F(LevelList, ThePlayersDeathLosesAndLaterDeathsDecideNothing) {
    player->Die();
    // With the player already gone, this death must not add a second result after the loss.
    opponent->Die();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(level->IsLevelFinished());
    EXPECT_EQ(level->GetPlayerIndexInCharsList(), -1);
}

TEST_F(LevelList, TheShowdownFlagIsSetBeforeItsEventAndTheEventComesOnce) {
    std::vector<bool> flagSeen;
    // Reading the flag inside the handler catches its value at the moment of the event. One entry
    // of true therefore proves both the order and that the second call raised nothing.
    level->Event_ShowDownStart.Subscribe([&] { flagSeen.push_back(level->IsShowDownActive()); });
    level->StartShowDown();
    level->StartShowDown();
    EXPECT_EQ(flagSeen, std::vector<bool>{true});
}

}  // namespace

// Level sequencing over the real scene list: which scene loads first, which record it plays, the
// unload before the next load, and requests that come while an unload is pending.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelLoadInfo.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {

class GameManagerFlow : public FlowWorld {
protected:
    GameManager* Game() const { return GameManager::Instance(); }
    std::vector<int> loadedLevels;  // level scenes in the order they were loaded
    void Listen() {
        SceneManager::SceneLoaded().Subscribe([this](Scene* s, SceneLoadMode) {
            if (s->Index() != MainScene) loadedLevels.push_back(s->Index());
        });
    }
};

struct FirstLevelCase {
    const char* name;
    int stored;
    int scene;
    int ground, walls;
    float difficulty;
};

class GameManagerFirstLevel : public GameManagerFlow, public ::testing::WithParamInterface<FirstLevelCase> {};

// Records with difficulties 1, 1.5 and 2: levels past the list cycle through the materials and
// keep the last designed difficulty, while the designed records stay as they were.
TEST_P(GameManagerFirstLevel, TheFirstSceneAndItsRecordFollowTheStoredLevel) {
    const FirstLevelCase& c = GetParam();
    if (c.stored != -100) Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, c.stored);
    Register();
    Listen();
    Start();
    EXPECT_EQ(loadedLevels, std::vector<int>{c.scene});
    EXPECT_EQ(Game()->CurrentLevelLogicalIndex(), std::max(c.stored, 0));
    const LevelRecord& record = Game()->CurLevelLoadInfo();
    EXPECT_EQ(record.GroundMaterialIndex, c.ground);
    EXPECT_EQ(record.WallsMaterialIndex, c.walls);
    EXPECT_FLOAT_EQ(record.LevelDifficulty, c.difficulty);
    EXPECT_EQ(SceneManager::GetActiveScene()->Index(), c.scene) << "the loaded level is the active scene";
    ASSERT_NE(Level(), nullptr);
    EXPECT_FLOAT_EQ(Level()->AIOutOfSightFatCoef(), c.difficulty) << "read by the level at its creation";
    const std::vector<float> designed = {1.0f, 1.5f, 2.0f};
    std::vector<float> now;
    for (LevelLoadInfo* info : FindObjectsOfType<LevelLoadInfo>(true))
        if (info->GetSceneObject().Name() != "Tutorial") now.push_back(info->LevelDifficulty);
    EXPECT_EQ(now, designed) << "the designed records are not changed";
}

INSTANTIATE_TEST_SUITE_P(Flow, GameManagerFirstLevel,
                         ::testing::Values(FirstLevelCase{"FreshStore", -100, 1, 0, 0, 1.0f},
                                           FirstLevelCase{"Level1", 1, 2, 0, 0, 1.0f},
                                           FirstLevelCase{"Level3", 3, 2, 0, 1, 2.0f},
                                           FirstLevelCase{"Level4", 4, 2, 0, 0, 2.0f},
                                           FirstLevelCase{"Level5", 5, 2, 1, 1, 2.0f},
                                           FirstLevelCase{"NegativeReadsAsTutorial", -3, 1, 0, 0, 1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameManagerFlow, TheCustomSceneComesFirstWithTheRecordOfTheStoredLevel) {
    Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, 2);
    MainSceneLayout main;
    main.gameManagerExtra = "        _shouldLoadCustomLevel: true\n        _customLevelIndex: 1\n";
    Register(main);
    Listen();
    Start();
    EXPECT_EQ(loadedLevels, std::vector<int>{TutorialScene});
    EXPECT_TRUE(Game()->ShouldLoadCustomLevel());
    EXPECT_FLOAT_EQ(Game()->CurLevelLoadInfo().LevelDifficulty, 1.5f);
}

TEST_F(GameManagerFlow, TheNextLevelLoadsOnceTheOldSceneHasGone) {
    Register();
    Listen();
    Start();
    ASSERT_EQ(loadedLevels, std::vector<int>{TutorialScene});
    Game()->LoadNextLevel();
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 1) << "stored at once";
    EXPECT_NE(SceneManager::GetSceneByIndex(TutorialScene), nullptr)
        << "the unload completes at the frame boundary";
    EXPECT_TRUE(Game()->IsUnloadPending());
    Frames(1);
    EXPECT_EQ(SceneManager::GetSceneByIndex(TutorialScene), nullptr);
    EXPECT_EQ(loadedLevels, (std::vector<int>{TutorialScene, NormalScene}));
    EXPECT_EQ(Game()->CurrentSceneIndex(), NormalScene);
    EXPECT_FALSE(Game()->IsUnloadPending());
    EXPECT_EQ(SceneManager::GetActiveScene()->Index(), NormalScene);
}

TEST_F(GameManagerFlow, ARestartReloadsTheSameSceneAndKeepsTheLevel) {
    Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, 6);
    Register();
    Listen();
    Start();
    Ref<LevelController> first = Level();
    Game()->RestartCurrentLevel();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(Level(), nullptr);
    EXPECT_EQ(loadedLevels, (std::vector<int>{NormalScene, NormalScene}));
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 6);
    EXPECT_EQ(Game()->CurrentLevelLogicalIndex(), 6);
}

// While the old scene is going, further requests are dropped: no level is skipped and nothing
// loads twice. An unload that the manager did not ask for does not move the flow on.
TEST_F(GameManagerFlow, RequestsDuringAPendingUnloadAreDropped) {
    Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, 1);
    Register();
    host.Scenes().Register(5, "Other", [](Scene&) {});
    Listen();
    Start();
    host.Scenes().LoadAdditive(5);
    loadedLevels.clear();
    host.Scenes().UnloadAsync(5);  // reported before the level's own unload
    Game()->LoadNextLevel();
    Game()->LoadNextLevel();
    Game()->RestartCurrentLevel();
    EXPECT_EQ(Game()->CurrentLevelLogicalIndex(), 2);
    Frames(2);
    EXPECT_EQ(loadedLevels, std::vector<int>{NormalScene});
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 2);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    host.Scenes().LoadAdditive(5);
    host.Scenes().UnloadAsync(5);
    Frames(1);
    EXPECT_EQ(Game()->CurrentSceneIndex(), NormalScene) << "a stranger's unload changes nothing";
    EXPECT_TRUE(Game()->IsAnyLevelLoaded());
}

TEST_F(GameManagerFlow, TheTutorialFlagIsStoredWhenItIsSet) {
    Register();
    Start();
    EXPECT_FALSE(Game()->IsTutorialDone());
    Game()->SetTutorialIsDone();
    EXPECT_TRUE(Game()->IsTutorialDone());
    EXPECT_EQ(CommittedInt(GameManager::IOKey_IsTutorialDone), 1);
}

// A manager made in code (no data check) with no records: normal levels cannot be chosen, which
// is reported, and nothing loads.
TEST_F(GameManagerFlow, NoRecordsForANormalLevelLoadsNothing) {
    Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, 2);
    Register();
    Listen();
    SceneObject::Create("Manager")->AddComponent<GameManager>();
    Frames(1);
    EXPECT_TRUE(loadedLevels.empty());
    EXPECT_FALSE(GameManager::Instance()->IsAnyLevelLoaded());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no level records"), std::string::npos) << log.Errors()[0];
}

}  // namespace

// Progress lives in the store file alone: a run plays to level 3 winning a hat on the way, the
// whole host goes, and a new one on the same data folder starts on level 3 wearing that hat. And
// a game killed at any moment of the win that earns a hat keeps either the win before or the hat.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "FlowWorld.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/progression/SkinManager.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "runtime/log/LogCapture.h"
#include "runtime/store/SqliteStore.h"
#include "support/FaultyDisk.h"
#include "support/TempDir.h"

namespace {

constexpr float FrameTime = 0.02f;

class ProgressRestart : public ::testing::Test {
protected:
    void WriteData(std::vector<bool> hats = {false, false}) {
        MainSceneLayout main;
        main.hats = std::move(hats);
        main.skinExtra = "        _normalHatProgressStep: 50\n";
        LevelSceneLayout level;
        level.opponentFats = {5, 5};
        level.playerExtra = "        _hats: [Player/HatA, Player/HatB]\n";
        level.playerChildren = "      - name: HatA\n      - name: HatB\n";
        LevelSceneLayout tutorial = FlowWorld::TutorialLayout();
        tutorial.opponentFats = {5};
        tutorial.playerExtra = level.playerExtra;
        tutorial.playerChildren = level.playerChildren;
        Write("assets/Materials.yaml", LevelMaterialsYaml());
        Write("scenes/Main.yaml", MainSceneYaml(main));
        Write("scenes/Tutorial.yaml", LevelSceneYaml(tutorial));
        Write("scenes/Level.yaml", LevelSceneYaml(level));
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto path = dir / "data" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A run of the game as the executable starts one: data from the folder, the store in it.
    void StartRun() {
        HostOptions options;
        options.dataDirectory = dir / "user";
        host = std::make_unique<Host>(options);
        loader = std::make_unique<DataLoader>(dir / "data");
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader->LoadAssetsAndTemplates(errors) && loader->RegisterScenes(host->Scenes(), errors))
            << ListErrors(errors);
        host->Scenes().LoadAdditive(0);
    }
    void EndRun() {
        loader.reset();
        host.reset();
    }
    // Moves, wins at once (every opponent dies), presses on through the hat screen.
    void WinLevel() {
        host->Frames(2, FrameTime);
        ASSERT_NE(LevelController::Instance(), nullptr);
        DragOnJoystick(*host, FrameTime);
        for (Character* c : FindObjectsOfType<Character>())
            if (!c->IsPlayer()) c->Die();
        ASSERT_TRUE(LevelController::Instance()->IsLevelFinished());
        PressAt(*host, LevelButtons::WinNextX, LevelButtons::WinNextY, FrameTime);
        host->Frames(120, FrameTime);  // the hat screen fills
        PressAt(*host, LevelButtons::ClaimX, LevelButtons::ClaimY, FrameTime);
        host->Frame(FrameTime);
    }
    std::vector<bool> HatsWorn() const {
        std::vector<bool> worn;
        for (const char* name : {"HatA", "HatB"})
            for (Transform* t : {PlayerCharacter::Instance()->GetTransform().Find(name)})
                worn.push_back(t && t->GetSceneObject().ActiveSelf());
        return worn;
    }

    LogCapture log;
    TempDir dir;
    std::unique_ptr<Host> host;
    std::unique_ptr<DataLoader> loader;
};

TEST_F(ProgressRestart, TheGameComesBackOnTheSameLevelWearingTheHatItWon) {
    WriteData();
    StartRun();
    GameManager::Instance()->SetTutorialIsDone();  // as the tutorial's start button does
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        WinLevel();
        EXPECT_EQ(GameManager::Instance()->CurrentLevelLogicalIndex(), level + 1);
    }
    ASSERT_EQ(SkinManager::Instance()->CurrentHatIndex(), 1) << "won on level 1: 50 + 50";
    EXPECT_EQ(SkinManager::Instance()->NextHatProgressPercent(), 50);
    EndRun();

    StartRun();
    host->Frames(2, FrameTime);
    EXPECT_EQ(GameManager::Instance()->CurrentLevelLogicalIndex(), 3);
    EXPECT_TRUE(GameManager::Instance()->IsTutorialDone());
    EXPECT_NE(SceneManager::GetSceneByIndex(2), nullptr) << "the normal level scene";
    EXPECT_EQ(SceneManager::GetSceneByIndex(1), nullptr);
    EXPECT_EQ(SkinManager::Instance()->CurrentHatIndex(), 1);
    EXPECT_EQ(SkinManager::Instance()->NextHatProgressPercent(), 50);
    EXPECT_EQ(HatsWorn(), (std::vector<bool>{true, false})) << "the player wears the first hat";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// What a start of the game finds in the store: the hat, its progress and the level.
struct Saved {
    int hat = 0;
    int progress = 0;
    int level = 0;
    bool operator==(const Saved&) const = default;
};

std::string ToText(const Saved& s) {
    return "hat " + std::to_string(s.hat) + " at " + std::to_string(s.progress) + "%, level " +
           std::to_string(s.level);
}

class HatUnlockCrash : public ProgressRestart {
protected:
    // One win before the second hat: hat 1 at 50 with steps of 50, on level 1.
    static constexpr Saved Before{1, 50, 1};

    void SaveBefore() {
        std::filesystem::remove_all(dir / "user");
        SqliteStore store;
        ASSERT_TRUE(store.Open(dir / "user"));
        store.SetInt("IsTutorialDone", 1);
        store.SetInt("CurrentLevelLogicalIndex", Before.level);
        store.SetInt("CurHatIndex", Before.hat);
        store.SetInt("NextHatProgressPercent", Before.progress);
    }
    // A child plays the win and the claim; the n-th write from its start kills it. True when it
    // was killed, false when it got through every write.
    bool PlayKilledAtWrite(int n) {
        const pid_t child = fork();
        if (child == 0) {
            FaultyDisk disk;
            disk.KillAtWrite(n);
            StartRun();
            WinLevel();
            host->Frames(5, FrameTime);
            std::_Exit(::testing::Test::HasFailure() ? 3 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // What the next start of the game makes of the store.
    Saved NextStart() {
        StartRun();
        host->Frames(2, FrameTime);
        const Saved seen{SkinManager::Instance()->CurrentHatIndex(),
                         SkinManager::Instance()->NextHatProgressPercent(),
                         GameManager::Instance()->CurrentLevelLogicalIndex()};
        EndRun();
        return seen;
    }
};

TEST_F(HatUnlockCrash, AGameKilledAtAnyWriteOfTheWinKeepsTheWinBeforeOrTheHatAfterIt) {
    WriteData({false, false, false});
    std::set<std::string> outcomes;
    bool finished = false;
    for (int n = 1; n <= 200 && !finished; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        SaveBefore();
        finished = !PlayKilledAtWrite(n);
        const Saved seen = NextStart();
        const bool hatEarned = seen.hat == 2 && seen.progress == 0 && (seen.level == 1 || seen.level == 2);
        EXPECT_TRUE(seen == Before || hatEarned) << ToText(seen);
        outcomes.insert(ToText(seen));
    }
    ASSERT_TRUE(finished) << "the win never got through its writes";
    EXPECT_EQ(outcomes, (std::set<std::string>{ToText(Before), ToText({2, 0, 1}), ToText({2, 0, 2})}))
        << "every moment of the save was hit: before it, between the hat and the level, after both";
}

}  // namespace

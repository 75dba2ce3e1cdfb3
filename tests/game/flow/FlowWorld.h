#pragma once
// The main scene and the two level scenes registered in the real scene list, a real store in a
// temp folder, and helpers to play: the first move and button presses go through touch input and
// the UI hit test; sounds, pulses and analytics are read from the host's recorders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Haptics.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "support/LevelSceneTexts.h"
#include "support/TempStore.h"
#include "support/TextData.h"

// The player's first move: a drag on the joystick area (away from the opponents).
void DragOnJoystick(Host& host, float frameTime);
// Fingers down and up on a screen point, one frame each.
void PressAt(Host& host, float x, float y, float frameTime, int fingers = 1);

class Character;
class SceneObject;
class LevelController;

class FlowWorld : public ::testing::Test, protected TextData {
public:
    // The tutorial level: its own scene, no auto start, and the tutorial manager.
    static LevelSceneLayout TutorialLayout();

protected:
    static constexpr int MainScene = 0;
    static constexpr int TutorialScene = 1;
    static constexpr int NormalScene = 2;
    static constexpr float FrameTime = 0.02f;

    FlowWorld();

    // Registers the three scenes from their texts (built each time the scene loads).
    void Register(const MainSceneLayout& main = {}, const LevelSceneLayout& level = {},
                  LevelSceneLayout tutorial = TutorialLayout());
    // Loads the main scene and runs its first frame (the game manager then loads the first level).
    void Start();

    void Frames(int count) { host.Frames(count, FrameTime); }
    // Runs frames until `seconds` of game time have passed.
    void Play(float seconds);
    // A drag on the joystick area: the player's first move.
    void FirstMove();
    // Fingers down and up on a screen point, one frame each.
    void Press(float x, float y, int fingers = 1);

    // "start Level_2", "fail Level_2/Killed/", "design TutorialStart": the progression and design
    // events sent since the start.
    std::vector<std::string> Analytics();
    const std::vector<std::string>& Sounds();
    const std::vector<HapticKind>& Pulses();
    void ClearRecords();

    LevelController* Level() const;
    // An object of the loaded level scene by its path ("Canvas/Result/Win/Sentence").
    SceneObject* LevelObject(std::string_view path) const;
    const std::string& TextOf(std::string_view path) const;
    bool IsShown(std::string_view path) const;
    Character* Opponent(int number) const;
    int StoredInt(const char* key) const;
    // The value as a second connection to the store file reads it: what a new run would find if
    // the game were killed now.
    int CommittedInt(const char* key) const;

    LogCapture log;
    TempStore store;
    Host host{HostOptions::Headless()};

private:
    void RegisterScene(int index, std::string yaml, std::string fileName);
};

#pragma once

// The game's own data on a real host whose store (and analytics file) lie in a temp folder of their
// own: a run as the executable starts one, for tests and benchmarks of the game as it ships. Nothing
// is loaded until the test asks, so it may set the stored progress first.
//
//   OwnDataRun run(seed);
//   ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
//   run.StartInTheLevel();

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/data/LoadError.h"
#include "support/TempDir.h"

class OwnDataRun {
public:
    // The game's scenes by index: the main scene opens the tutorial for a new player, else the level.
    static constexpr int MainScene = 0;
    static constexpr int TutorialScene = 1;
    static constexpr int LevelScene = 2;

    // `seed` seeds the random generator for a reproducible run; none leaves it as it is.
    explicit OwnDataRun(std::optional<uint64_t> seed = std::nullopt);
    OwnDataRun(const OwnDataRun&) = delete;
    OwnDataRun& operator=(const OwnDataRun&) = delete;

    // The game's assets and templates loaded and its scenes registered, as the executable does
    // before its main scene; false when anything failed (Errors() says what).
    bool Register();
    const std::vector<LoadError>& Errors() const { return _errors; }
    // The same on a host and loader of another fixture (a window's, a scene test's).
    static bool Register(Host& host, DataLoader& loader, std::vector<LoadError>& errors);

    // Progress as a player has it who won the tutorial: the main scene then opens the first normal
    // level. The store of whichever host is running.
    static void StorePastTheTutorial();

    // The main scene loaded: its game manager opens the scene the stored progress names.
    void Start();
    // StorePastTheTutorial, then Start.
    void StartPastTheTutorial();
    // StartPastTheTutorial and its first frame, with the level scene loaded: a level ready to play.
    void StartInTheLevel();

    TempDir dir;  // first: the host's store file lives in it until the host has gone
    Host host;
    DataLoader loader;

private:
    std::vector<LoadError> _errors;
};

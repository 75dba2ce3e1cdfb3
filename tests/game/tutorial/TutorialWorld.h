#pragma once
// What both tutorial suites build on: the label the tutorial's characters wear, the tutorial
// manager's wiring to the tutorial's own objects, its trigger zones, and what the suites ask of a
// tutorial while it runs.
#include <string>
#include <string_view>

#include "game/tutorial/MainTutorialManager.h"
#include "platform/Math.h"
#include "support/FoodArena.h"

class TutorialWorld : public FoodArenaTest {
public:
    using TS = MainTutorialManager::TutorialState;

    // The field line that gives a character the tutorial's label (AddLabelTemplate), which holds
    // the two lesson hints RushHint and RamHint.
    static std::string Labelled();
    // The entry "Tutorial" with its MainTutorialManager: the view at `view`, and the tutorial's
    // objects by the names every tutorial scene gives them: TutorialRoot holding the walls W1, W2,
    // WBeforeGiants and W3, the zones RushZone and LastZone, TutorialGround, ClosingWall, the fight
    // area Arena and Start, where the player starts. `lessons` adds the field lines of the foods,
    // walls and characters of the lessons.
    static std::string ManagerEntry(std::string_view view, std::string_view lessons);
    // A trigger zone of `size` that only the player sets off.
    static std::string ZoneEntry(std::string_view name, Vec3 position, Vec3 size);

protected:
    void AddLabelTemplate();
    TS State() const;
    // Frames of `dt` until the state is `state`; answers the frames it took (-1: not within `limit`).
    int FramesUntil(TS state, float dt = 0.1f, int limit = 200);
    // The design events of `id` sent so far.
    int DesignEvents(std::string_view id);
};

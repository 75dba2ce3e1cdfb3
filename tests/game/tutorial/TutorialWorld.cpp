/*
 * Supplies scene text and state queries to the tutorial fixtures. The entry builders only return
 * YAML, which a suite joins into one scene whose objects refer to each other by path. The label
 * template must be added before a scene that uses it is built, and the state queries need a scene
 * with a MainTutorialManager.
 */
#include "TutorialWorld.h"

#include "runtime/services/AnalyticsSink.h"

namespace {
// Keep RushHint before RamHint: tests pick them by child index, 0 and 1.
constexpr const char* LabelTemplate = R"(template: TutorialLabel
object:
  components:
    - type: CharacterUI
      _sugarRushTutorialObj: ./RushHint
      _ramTutorialObj: ./RamHint
  children:
    - name: RushHint
    - name: RamHint
)";
}  // namespace

std::string TutorialWorld::Labelled() {
    return "        _charUIPrefab: {template: TutorialLabel}\n";
}

std::string TutorialWorld::ManagerEntry(std::string_view view, std::string_view lessons) {
    // lessons goes last, so its lines become further fields of the same component.
    return R"(  - name: Tutorial
    components:
      - type: MainTutorialManager
        _view: )" +
           std::string(view) + R"(
        _fightArea: Arena
        _secondPartIntroWall: TutorialRoot/W1
        _sugarRushIntroWall: TutorialRoot/W2
        _sugarRushWallBeforeEnemy: TutorialRoot/WBeforeGiants
        _mainGameIntroWall: TutorialRoot/W3
        _sugarRushStartTrigger: RushZone
        _mainGameStartTrigger: LastZone
        _groundToDestroyInTheEnd: TutorialGround
        _wallToEnableInTheEnd: ClosingWall
        _tutorialObjectsRoot: TutorialRoot
        _playerStartPosTr: Start
)" + std::string(lessons);
}

std::string TutorialWorld::ZoneEntry(std::string_view name, Vec3 position, Vec3 size) {
    return "  - name: " + std::string(name) + "\n    position: " + Text(position) +
           "\n    components:\n      - {type: BoxCollider, isTrigger: true, size: " + Text(size) +
           "}\n      - {type: ObjectTrigger, _validTags: [Player]}\n";
}

void TutorialWorld::AddLabelTemplate() {
    AddTemplate(LabelTemplate);
}

TutorialWorld::TS TutorialWorld::State() const {
    return MainTutorialManager::Instance()->State();
}

int TutorialWorld::FramesUntil(TS state, float dt, int limit) {
    // The state is checked before each frame, so a state already reached gives 0.
    for (int i = 0; i <= limit; ++i) {
        if (State() == state) return i;
        host.Frame(dt);
    }
    return -1;
}

int TutorialWorld::DesignEvents(std::string_view id) {
    int n = 0;
    // The true or false of the match is added as 1 or 0.
    for (const AnalyticsEvent& e : host.System<AnalyticsSink>()->Events())
        n += e.kind == AnalyticsEvent::Kind::Design && e.id == id;
    return n;
}

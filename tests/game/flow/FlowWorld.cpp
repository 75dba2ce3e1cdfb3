/*
 * Builds the scenes for flow tests from generated texts, plays them with simulated touches and
 * reads back what happened. A test calls Register before Start, because loading a scene runs the
 * builder stored for its index. After that each helper advances the host by fixed frames, and the
 * queries look at the live scenes, the recorders or the store. Lookups that find nothing return
 * null, false or a marker value instead of failing the test.
 */
#include "FlowWorld.h"

#include "game/characters/Character.h"
#include "game/characters/CharacterThemeProvider.h"
#include "game/flow/LevelController.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "runtime/input/InputFeed.h"
#include "runtime/services/AnalyticsSink.h"
#include "runtime/services/HapticsRecorder.h"
#include "runtime/services/SoundRecorder.h"
#include "runtime/store/SqliteStore.h"

FlowWorld::FlowWorld() {
    // Theme order and screen size are static state that outlives a fixture, so each test sets them
    // again.
    CharacterThemeProvider::RestoreDeclaredOrderForTests();
    InputFeed::SetScreenSize(1280, 720);
}

LevelSceneLayout FlowWorld::TutorialLayout() {
    LevelSceneLayout tutorial;
    tutorial.name = "Tutorial";
    tutorial.index = TutorialScene;
    tutorial.controllerExtra = "        _autoStart: false\n        _isTutorialLevel: true\n";
    tutorial.moreObjects = "  - name: Tutorial\n    components:\n      - type: MainTutorialManager\n";
    return tutorial;
}

void FlowWorld::Register(const MainSceneLayout& main, const LevelSceneLayout& level,
                         LevelSceneLayout tutorial) {
    // A failed assertion returns from this function alone: no scene gets registered, yet the
    // calling test carries on.
    ASSERT_TRUE(LoadAssets(LevelMaterialsYaml(), "data/assets/Materials.yaml")) << Listing();
    RegisterScene(MainScene, MainSceneYaml(main), "data/scenes/Main.yaml");
    RegisterScene(TutorialScene, LevelSceneYaml(tutorial), "data/scenes/Tutorial.yaml");
    LevelSceneLayout normal = level;
    // The copy is given the index it is registered under, whatever the caller's layout says. The
    // tutorial layout is used with the index it came with.
    normal.index = NormalScene;
    RegisterScene(NormalScene, LevelSceneYaml(normal), "data/scenes/Level.yaml");
}

void FlowWorld::RegisterScene(int index, std::string yaml, std::string fileName) {
    // The builder owns its copy of the text, since it runs again on every load, as in a restart.
    // The file name is copied, not moved, because the same call also passes it as an argument and
    // the evaluation order is unspecified.
    host.Scenes().Register(index, fileName, [this, yaml = std::move(yaml), fileName](Scene& scene) {
        std::vector<LoadError> sceneErrors;
        const bool ok = loader.BuildSceneFromText(yaml, fileName, scene, sceneErrors);
        EXPECT_TRUE(ok) << ListErrors(sceneErrors);
    });
}

void FlowWorld::Start() {
    host.Scenes().LoadAdditive(MainScene);
    host.Frame(FrameTime);
}

void FlowWorld::Play(float seconds) {
    // Adding a half rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 2 s gives 100 frames. Less than half a frame runs none.
    const int frames = static_cast<int>(seconds / FrameTime + 0.5f);
    Frames(frames);
}

void DragOnJoystick(Host& host, float frameTime) {
    // Finger 9 stays clear of the ids PressAt hands out from 0. A frame after each phase keeps
    // down, move and up from falling into the same one.
    InputFeed::TouchDown(9, {200, 360});
    host.Frame(frameTime);
    InputFeed::TouchMove(9, {200, 300});  // towards -z, away from the opponents
    host.Frame(frameTime);
    InputFeed::TouchUp(9);
    host.Frame(frameTime);
}

void PressAt(Host& host, float x, float y, float frameTime, int fingers) {
    // All fingers land on the same point within one frame, which makes a multi-finger press
    // simultaneous.
    for (int f = 0; f < fingers; ++f) InputFeed::TouchDown(f, {x, y});
    host.Frame(frameTime);
    for (int f = 0; f < fingers; ++f) InputFeed::TouchUp(f);
    host.Frame(frameTime);
}

void FlowWorld::FirstMove() {
    DragOnJoystick(host, FrameTime);
}

void FlowWorld::Press(float x, float y, int fingers) {
    PressAt(host, x, y, FrameTime, fingers);
}

std::vector<std::string> FlowWorld::Analytics() {
    std::vector<std::string> lines;
    for (const AnalyticsEvent& e : host.System<AnalyticsSink>()->Events()) {
        if (e.kind == AnalyticsEvent::Kind::Design) {
            lines.push_back("design " + e.id);
            continue;
        }
        if (e.kind != AnalyticsEvent::Kind::Progression) continue;
        std::string line = std::string(EnumName(e.status)) + " ";
        // The separator goes before every level but the first, so an empty last level still leaves
        // its slash: "Level_2", "Killed" and "" give "Level_2/Killed/".
        for (size_t i = 0; i < e.levels.size(); ++i) line += (i ? "/" : "") + e.levels[i];
        lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string>& FlowWorld::Sounds() {
    return host.System<SoundRecorder>()->Played();
}

const std::vector<HapticKind>& FlowWorld::Pulses() {
    return host.System<HapticsRecorder>()->Pulses();
}

void FlowWorld::ClearRecords() {
    host.System<SoundRecorder>()->Clear();
    host.System<HapticsRecorder>()->Clear();
    host.System<AnalyticsSink>()->Clear();
}

LevelController* FlowWorld::Level() const {
    return LevelController::Instance();
}

SceneObject* FlowWorld::LevelObject(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    // Only the level scenes are searched, the normal one first; an object of the main scene is not
    // found here.
    for (const int index : {NormalScene, TutorialScene}) {
        const Scene* scene = SceneManager::GetSceneByIndex(index);
        if (!scene) continue;
        for (SceneObject* object : scene->RootObjects()) {
            if (object->Name() != root) continue;
            if (slash == std::string_view::npos) return object;
            // A root that matches by name but lacks the child does not end the search, so later
            // roots of that name and the other scene still get their turn.
            if (Transform* t = object->GetTransform().Find(path.substr(slash + 1)))
                return &t->GetSceneObject();
        }
    }
    return nullptr;
}

const std::string& FlowWorld::TextOf(std::string_view path) const {
    // Static because the function returns a reference, which must stay valid after the call. A
    // missing object and an object without a Text both give this marker.
    static const std::string none = "<no text>";
    const SceneObject* object = LevelObject(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : none;
}

bool FlowWorld::IsShown(std::string_view path) const {
    const SceneObject* object = LevelObject(path);
    // False covers a missing object as well as a hidden one, so it does not prove that the path
    // exists.
    return object && object->ActiveInHierarchy();
}

Character* FlowWorld::Opponent(int number) const {
    const std::string name = "Opponent" + std::to_string(number);
    for (Character* c : FindObjectsOfType<Character>(true))
        if (c->GetSceneObject().Name() == name) return c;
    return nullptr;
}

int FlowWorld::StoredInt(const char* key) const {
    // The default of -100 tells a key that was never stored from a stored 0.
    return Store::GetInt(key, -100);
}

int FlowWorld::CommittedInt(const char* key) const {
    SqliteStore second;
    // A separate code for a store that cannot be opened: -200 here, -100 for a missing key. This
    // connection sees only committed data, so a write still in an open transaction would not show.
    if (!second.Open(store.Directory(), SqliteStore::Access::ReadOnly)) return -200;
    return second.GetInt(key, -100);
}

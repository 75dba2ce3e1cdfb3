// A good scene file becomes objects with every field set, references resolved and template
// instances adjusted, and its creation steps run once the whole scene exists.
#include <gtest/gtest.h>

#include <algorithm>

#include "LoaderFixture.h"
#include "platform/Assets.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace {

// Builds scenes from YAML text and checks the live objects against it: fields, references,
// template copies and the order of creation. The fixture first loads the skin and the Crate
// template that the Level text names, then each test builds its scene and reads the result through
// the scene's root objects. References are written as paths, and one in a template has to point
// into each copy rather than back at the template. The creation log and the counts kept by
// TestCensus show that no creation step runs before the whole scene is built.
constexpr std::string_view Crate = R"(
template: Crate
object:
  name: Crate
  components:
    - type: TestPart
      label: crate
      target: /Lid          # inside the template: each copy points at its own lid
  children:
    - name: Lid
      components:
        - type: TestPart
          label: lid
          count: 1
)";

// The text holds five TestParts, labelled hero, body, tile, crate and lid, and the tests count on
// that number. Paths come in several forms: "." is the object itself, "./Body" starts from it, and
// "Arena/Floor" starts at a root of the scene. Player refers to objects written after it, so
// references can be resolved only once all the objects exist.
constexpr std::string_view Level = R"(
scene: Level
index: 2
objects:
  - name: Player
    tag: Player
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: 2
    components:
      - type: TestCensus
        watched: Arena/Floor/Tile     # an object further down the file
      - type: TestPart
        label: hero
        count: 4
        speed: 2.5
        flag: true
        offset: {x: 1, y: 0, z: -1}
        tint: "#FF000080"
        target: Arena/Floor
        peer: Arena/Floor/Tile
        prefab: {template: Crate}
        targets: [., ./Body, Arena]
        skin: BuildTestRed
    children:
      - name: Body
        active: false
        scale: [1, 0.5, 1]
        components:
          - type: TestPart
            label: body
            target: .
  - name: Arena
    children:
      - name: Floor
        children:
          - name: Tile
            components: [{type: TestPart, label: tile}]
  - template: Crate
    name: Crate (2)
    position: [3, 0, 1]
    overrides:
      - object: ./Lid
        component: TestPart
        fields: {count: 7, target: Player}
)";

class SceneBuild : public LoaderTest {
protected:
    // Runs before each test, as Level can be built only when BuildTestRed and Crate are known. A
    // failed assertion here skips the test body, so the loader's errors are shown instead of later
    // failures that follow from them.
    void SetUp() override {
        ASSERT_TRUE(loader.LoadAssetsFromText(
            "assets:\n  - {kind: TestSkin, name: BuildTestRed, colour: [1, 0, 0]}\n",
            "data/assets/Skins.yaml", errors))
            << ListErrors(errors);
        ASSERT_TRUE(Template(Crate, "data/templates/Crate.yaml")) << ListErrors(errors);
    }

    // Looks at the roots only, not at their children, and gives null when none has the name.
    SceneObject* Root(Scene& scene, std::string_view name) {
        for (SceneObject* o : scene.RootObjects())
            if (o->Name() == name) return o;
        return nullptr;
    }
};

TEST_F(SceneBuild, ObjectsComponentsAndFieldsComeFromTheFile) {
    Scene* scene = LoadScene(Level);
    ASSERT_TRUE(built) << ListErrors(errors);
    ASSERT_EQ(scene->RootObjects().size(), 3u);

    SceneObject* player = Root(*scene, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    const Transform& t = player->GetTransform();
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_TRUE(Approximately(t.LocalRotation(), Quat::Euler(0, 90, 0)));
    EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2)) << "one number is a uniform scale";

    auto* part = player->GetComponent<TestPart>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->label, "hero");
    EXPECT_EQ(part->count, 4);
    EXPECT_FLOAT_EQ(part->speed, 2.5f);
    EXPECT_TRUE(part->flag);
    EXPECT_EQ(part->offset, Vec3(1, 0, -1));
    EXPECT_FLOAT_EQ(part->tint.r, 1.0f);
    // The last two digits of #FF000080 are the alpha: hexadecimal 80 is 128, so 128 / 255, about
    // 0.502.
    EXPECT_NEAR(part->tint.a, 128.0f / 255.0f, 1e-6);
    ASSERT_NE(part->skin, nullptr);
    // Compares pointers: the field shares the one registered skin and does not hold an equal copy.
    EXPECT_EQ(part->skin, Assets::Get<TestSkin>("BuildTestRed"));

    SceneObject* arena = Root(*scene, "Arena");
    SceneObject* floor = &arena->GetTransform().Find("Floor")->GetSceneObject();
    SceneObject* tile = &arena->GetTransform().Find("Floor/Tile")->GetSceneObject();
    SceneObject* body = &player->GetTransform().Find("Body")->GetSceneObject();
    EXPECT_EQ(part->target.Get(), floor);
    EXPECT_EQ(part->peer.Get(), tile->GetComponent<TestPart>())
        << "a component reference takes that component";
    // A {template: ...} value refers to the template object itself and places no copy in the
    // scene.
    EXPECT_EQ(part->prefab.Get(), Templates::Find("Crate"));
    ASSERT_EQ(part->targets.size(), 3u);
    EXPECT_EQ(part->targets[0].Get(), player);
    EXPECT_EQ(part->targets[1].Get(), body);
    EXPECT_EQ(part->targets[2].Get(), arena);

    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(body->GetTransform().LocalScale(), Vec3(1, 0.5f, 1));
    EXPECT_EQ(body->GetComponent<TestPart>()->target.Get(), body);
    EXPECT_EQ(body->GetScene(), scene) << "children move into the scene with their root";
}

TEST_F(SceneBuild, TemplateInstancesAreCopiesWithTheirOverrides) {
    Scene* scene = LoadScene(Level);
    ASSERT_TRUE(built) << ListErrors(errors);

    SceneObject* crate = Root(*scene, "Crate (2)");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetTransform().LocalPosition(), Vec3(3, 0, 1));
    SceneObject* lid = &crate->GetTransform().Find("Lid")->GetSceneObject();
    EXPECT_EQ(crate->GetComponent<TestPart>()->target.Get(), lid)
        << "a reference inside the template follows the copy";
    // The override names only count and target, so the label still comes from the template.
    EXPECT_EQ(lid->GetComponent<TestPart>()->label, "lid");
    EXPECT_EQ(lid->GetComponent<TestPart>()->count, 7);
    // A path in an override is resolved in the scene that holds the copy, so it can reach Player,
    // which the template knows nothing of.
    EXPECT_EQ(lid->GetComponent<TestPart>()->target.Get(), Root(*scene, "Player"));

    const Transform* templateLid = Templates::Find("Crate")->GetTransform().Find("Lid");
    EXPECT_EQ(templateLid->GetSceneObject().GetComponent<TestPart>()->count, 1)
        << "overrides change the copy only";
}

// TestCensus sits on the first object of the file and looks around in its own creation step. If
// objects were created as they are read, it would miss the tile and the crate written further
// down.
TEST_F(SceneBuild, CreationStepsRunAfterTheWholeSceneExists) {
    Scene* scene = LoadScene(Level);
    ASSERT_TRUE(built) << ListErrors(errors);

    auto* census = Root(*scene, "Player")->GetComponent<TestCensus>();
    // Player, Body (inactive), Tile, Crate (2) and its Lid: all there when the first object is created.
    EXPECT_EQ(census->partsSeen, 5);
    EXPECT_TRUE(census->watchedWasThere);
    // Sorted because only the set of created parts matters here, not their order.
    std::vector<std::string> created = CreationLog();
    std::sort(created.begin(), created.end());
    EXPECT_EQ(created, (std::vector<std::string>{"crate", "hero", "lid", "tile"}))
        << "the inactive body waits";
}

// Here the scene is made directly in the world and the loader fills it, without registering or an
// index in the file. Watcher comes before Late, so a count of 1 and a found reference show that
// creation waited for the last object on this path too.
TEST_F(SceneBuild, AFileBuiltOutsideTheSceneListIsAlsoCreatedWhole) {
    Scene* scene = host.World().NewScene(7, "Side", true);
    ASSERT_TRUE(loader.BuildSceneFromText(R"(
scene: Side
objects:
  - name: Watcher
    components: [{type: TestCensus, watched: Late}]
  - name: Late
    components: [{type: TestPart, label: late}]
)",
                                          "data/scenes/Side.yaml", *scene, errors))
        << ListErrors(errors);
    auto* census = scene->RootObjects()[0]->GetComponent<TestCensus>();
    EXPECT_EQ(census->partsSeen, 1);
    EXPECT_TRUE(census->watchedWasThere);
}

// Quotes decide how a value is read: "42" stays text for a label, and '007' is a path to the
// object of that name, zeros included. A reference left empty or given as ~ is null, and an empty
// label is an empty string; neither is an error.
TEST_F(SceneBuild, EmptyAndQuotedValuesKeepTheirMeaning) {
    Scene* scene = LoadScene(R"(
scene: Level
objects:
  - name: A
    components:
      - type: TestPart
        label: "42"
        target:
        prefab: ~
  - name: "007"
    components:
      - type: TestPart
        label:
        target: '007'
)");
    ASSERT_TRUE(built) << ListErrors(errors);
    auto roots = scene->RootObjects();
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[0]->GetComponent<TestPart>();
    EXPECT_EQ(a->label, "42");
    EXPECT_FALSE(a->target);
    EXPECT_FALSE(a->prefab);
    auto* b = roots[1]->GetComponent<TestPart>();
    EXPECT_EQ(b->label, "");
    EXPECT_EQ(b->target.Get(), roots[1]);
}

}  // namespace

// A file is checked completely before anything of it is kept: every problem is reported, nothing
// is half-built and no creation step runs. Scene files register by their index.
#include <gtest/gtest.h>

#include <algorithm>

#include "LoaderFixture.h"
#include "platform/Assets.h"
#include "platform/World.h"
#include "support/OwnDataRun.h"

namespace {

// Loads whole files that are wrong in some way, or that depend on each other, and checks both what
// is reported and what is left behind. Some tests hand text to the loader; the others write a data
// folder under the fixture's directory and have it read from there. In the folder tests assets and
// templates are loaded before a scene that uses them, and scenes are first registered by index and
// built only when that index is loaded. The last test does the same with the shipped data.
constexpr std::string_view FourProblems = R"(scene: Level
index: 2
objects:
  - name: Player
    components:
      - type: TestPart
        label: player
        target: Nobody
      - type: TestCensus
    children:
      - name: Body
        components:
          - type: TestPart
            label: body
            count: 11
  - name: Enemy
    components:
      - type: TestAnchor
      - type: TestPrat
  - name: Floor
    components:
      - type: TestPart
        label: floor
)";

TEST_F(LoaderTest, EveryProblemOfAFileIsReportedAndNothingIsBuilt) {
    // Taken before the load, so the comparison at the end shows that the failed build left no
    // object behind.
    const size_t objectsBefore = host.World().ObjectCount();
    Scene* scene = LoadScene(FourProblems);
    EXPECT_FALSE(built);
    ASSERT_EQ(errors.size(), 4u) << ListErrors(errors);
    std::vector<std::string> where;
    // Each error becomes "line path component.field". The field is empty when the component type
    // itself is unknown, which gives the trailing dot in "TestPrat.".
    for (const LoadError& e : errors)
        where.push_back(std::to_string(e.line) + " " + e.objectPath + " " + e.component + "." + e.field);
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where, (std::vector<std::string>{"15 Level/Player/Body TestPart.count",
                                               "18 Level/Enemy TestAnchor.link", "19 Level/Enemy TestPrat.",
                                               "8 Level/Player TestPart.target"}));

    ASSERT_NE(scene, nullptr) << "the scene itself loads, empty";
    EXPECT_TRUE(scene->RootObjects().empty());
    EXPECT_TRUE(CreationLog().empty()) << "no creation step of a discarded object runs";
    EXPECT_TRUE(FindObjectsOfType<TestPart>(true).empty()) << "discarded objects are never found";
    // The count is compared only after a frame has run, so the removal of discarded objects may
    // take until then.
    host.Frame(0.02f);
    EXPECT_EQ(host.World().ObjectCount(), objectsBefore);
}

// The count of 99 lies outside 0..10. That one bad field keeps the whole template from being
// registered, so no scene can place a half-filled copy.
TEST_F(LoaderTest, ATemplateWithAProblemLeavesNoTemplate) {
    EXPECT_FALSE(Template("template: Jelly\nobject:\n  components:\n    - {type: TestPart, count: 99}\n"));
    EXPECT_EQ(errors.size(), 1u) << ListErrors(errors);
    EXPECT_EQ(Templates::Find("Jelly"), nullptr);
}

// Template files in any order: the first one needs all the others, built when first asked for.
TEST_F(LoaderTest, TemplatesReferToTemplatesAcrossFiles) {
    // Uses Food and Crate in two ways: prefab refers to the Food template itself, while Box
    // becomes a copy of Crate inside Spawner with its own name and position.
    Write(dir / "data/templates/A_Spawner.yaml", R"(template: Spawner
object:
  components:
    - type: TestPart
      prefab: {template: Food}
      skin: WholeFileBlue
  children:
    - template: Crate
      name: Box
      position: [0, 1, 0]
)");
    // The root object is itself a copy of Crate, with a new scale and one changed label. The
    // checks below make sure that Crate keeps its own label "lid".
    Write(dir / "data/templates/B_BigCrate.yaml", R"(template: BigCrate
object:
  template: Crate
  scale: 3
  overrides:
    - {object: Lid, component: TestPart, fields: {label: big lid}}
)");
    // The leading slash starts at the root of this template. Once Crate is copied into Spawner as
    // Box, the same reference must lead to Box/Lid/Snack in that copy.
    Write(dir / "data/templates/Crate.yaml", R"(template: Crate
object:
  components: [{type: TestPart, label: crate, target: /Lid/Snack}]
  children:
    - name: Lid
      components: [{type: TestPart, label: lid}]
      children:
        - template: Food
          name: Snack
)");
    Write(dir / "data/templates/Food.yaml",
          "template: Food\nobject:\n  components: [{type: TestPart, label: food}]\n");
    Write(dir / "data/assets/Skins.yaml", R"(assets:
  - {kind: TestSkin, name: WholeFileBlue, colour: [0, 0, 1], base: WholeFileBase}
  - {kind: TestSkin, name: WholeFileBase, colour: [1, 1, 1], shine: 0.5}
)");
    ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors)) << ListErrors(errors);

    SceneObject* spawner = Templates::Find("Spawner");
    SceneObject* food = Templates::Find("Food");
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(food, nullptr);
    auto* part = spawner->GetComponent<TestPart>();
    EXPECT_EQ(part->prefab.Get(), food);
    ASSERT_NE(part->skin, nullptr);
    EXPECT_EQ(part->skin->base, Assets::Get<TestSkin>("WholeFileBase"))
        << "an asset may name one declared after it";
    EXPECT_FLOAT_EQ(part->skin->base->shine, 0.5f);

    const Transform* snack = spawner->GetTransform().Find("Box/Lid/Snack");
    ASSERT_NE(snack, nullptr) << "instances nest through templates";
    EXPECT_EQ(snack->GetSceneObject().GetComponent<TestPart>()->label, "food");
    SceneObject& box = spawner->GetTransform().Find("Box")->GetSceneObject();
    EXPECT_EQ(box.GetComponent<TestPart>()->target.Get(), &snack->GetSceneObject());
    EXPECT_EQ(box.GetTransform().LocalPosition(), Vec3(0, 1, 0));

    SceneObject* big = Templates::Find("BigCrate");
    ASSERT_NE(big, nullptr) << "a template may be a copy of another";
    EXPECT_EQ(big->GetTransform().LocalScale(), Vec3(3, 3, 3));
    EXPECT_EQ(big->GetTransform().Find("Lid")->GetSceneObject().GetComponent<TestPart>()->label, "big lid");
    EXPECT_EQ(Templates::Find("Crate")
                  ->GetTransform()
                  .Find("Lid")
                  ->GetSceneObject()
                  .GetComponent<TestPart>()
                  ->label,
              "lid");

    // A scene from the same folder places them.
    Write(dir / "data/scenes/Level.yaml", "scene: Level\nindex: 1\nobjects:\n  - template: Spawner\n");
    ASSERT_TRUE(loader.RegisterScenes(host.Scenes(), errors)) << ListErrors(errors);
    host.Scenes().LoadAdditive(1);
    Scene* level = host.Scenes().Loaded(1);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->RootObjects().size(), 1u);
    // The scene holds a copy of the template, not the template object.
    EXPECT_NE(level->RootObjects()[0], spawner);
    EXPECT_NE(level->RootObjects()[0]->GetTransform().Find("Box/Lid/Snack"), nullptr);
    // One Spawner creates four parts: its own, which has no label and so logs an empty string,
    // then crate, lid and food from the nested copies. BigCrate is not placed, so "big lid" must
    // not appear.
    std::vector<std::string> created = CreationLog();
    std::sort(created.begin(), created.end());
    EXPECT_EQ(created, (std::vector<std::string>{"", "crate", "food", "lid"}))
        << "templates themselves never run";
}

TEST_F(LoaderTest, TemplatesContainingEachOtherAreReported) {
    Write(dir / "data/templates/Egg.yaml", "template: Egg\nobject:\n  children: [{template: Hen}]\n");
    Write(dir / "data/templates/Hen.yaml", "template: Hen\nobject:\n  children: [{template: Egg}]\n");
    EXPECT_FALSE(loader.LoadAssetsAndTemplates(errors));
    ASSERT_EQ(errors.size(), 2u) << ListErrors(errors);
    EXPECT_NE(errors[0].ToString().find(
                  "data/templates/Hen.yaml:3:25: Hen/Egg: template 'Egg' would contain itself"),
              std::string::npos)
        << ListErrors(errors);
    EXPECT_NE(errors[1].ToString().find("data/templates/Egg.yaml:3:25: Egg/Hen: template 'Hen' has errors"),
              std::string::npos)
        << ListErrors(errors);
    EXPECT_EQ(Templates::Find("Egg"), nullptr);
    EXPECT_EQ(Templates::Find("Hen"), nullptr);
}

// B_Level and C_Copy both claim index 2. The return value is false, yet the files that registered
// before the clash stay usable, as loading index 2 afterwards shows.
TEST_F(LoaderTest, ScenesRegisterByTheirIndexAndADuplicateIndexIsReported) {
    Write(dir / "data/scenes/A_Main.yaml", "scene: Main\nindex: 0\nobjects: [{name: GameManager}]\n");
    Write(dir / "data/scenes/B_Level.yaml", "scene: Level\nindex: 2\nobjects: [{name: Floor}]\n");
    Write(dir / "data/scenes/C_Copy.yaml", "scene: Copy\nindex: 2\nobjects: []\n");
    EXPECT_FALSE(loader.RegisterScenes(host.Scenes(), errors));
    ASSERT_EQ(errors.size(), 1u) << ListErrors(errors);
    EXPECT_EQ(errors[0].ToString(),
              "data/scenes/C_Copy.yaml:2:8: duplicate scene index 2: data/scenes/B_Level.yaml "
              "has it already");

    host.Scenes().LoadAdditive(2);
    ASSERT_NE(host.Scenes().Loaded(2), nullptr);
    EXPECT_EQ(host.Scenes().Loaded(2)->Name(), "Level") << "the first file keeps the index";
    EXPECT_EQ(host.Scenes().Loaded(2)->RootObjects()[0]->Name(), "Floor");
}

TEST_F(LoaderTest, ASceneThatFailsWhenLoadedLogsItsProblemsAndStaysEmpty) {
    Write(dir / "data/scenes/Level.yaml",
          "scene: Level\nindex: 3\nobjects:\n  - name: A\n    components: [{type: TestPrat}]\n");
    Write(dir / "data/scenes/Main.yaml", "scene: Main\nindex: 0\nobjects:\n  - name: GameManager\n");
    ASSERT_TRUE(loader.RegisterScenes(host.Scenes(), errors)) << "registering reads only the name and index";
    // The good scene is loaded first to show that FailedScenes stays empty until a scene really
    // fails to build.
    host.Scenes().LoadAdditive(0);
    EXPECT_TRUE(loader.FailedScenes().empty());
    host.Scenes().LoadAdditive(3);
    EXPECT_EQ(loader.FailedScenes(), std::vector<std::string>{"Level"})
        << "the executable ends the run on it";
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "data/scenes/Level.yaml:5:25: Level/A [TestPrat]: unknown component type"));
    // The failed scene still counts as loaded, so a caller gets a scene with no objects rather
    // than null.
    ASSERT_NE(host.Scenes().Loaded(3), nullptr);
    EXPECT_TRUE(host.Scenes().Loaded(3)->RootObjects().empty());
}

// The designers' own folder loads cleanly, and the main scene holds the game manager.
TEST(ShippedData, LoadsWithoutProblems) {
    // Declared before the run, so it also catches what is logged while the data is registered and
    // started.
    LogCapture log;
    OwnDataRun run;
    EXPECT_TRUE(run.Register()) << ListErrors(run.Errors());
    run.Start();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    Scene* main = run.host.Scenes().Loaded(OwnDataRun::MainScene);
    ASSERT_NE(main, nullptr);
    bool found = false;
    for (SceneObject* root : main->RootObjects()) found = found || root->Name() == "GameManager";
    EXPECT_TRUE(found);
}

}  // namespace

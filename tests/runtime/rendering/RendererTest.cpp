// Renderers: shared materials, per-object copies, and blend-shape weights.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Two walls sharing one material, the way every wall of a level starts out.
class RendererTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so host is already up when the walls are created.
    // Both walls get the same MaterialPtr, which lets the tests compare pointers to tell sharing
    // from copying, and the starting value 1 reveals a write that leaks into the shared material.
    RendererTest() {
        shared->SetInt("_ShieldPatternSizeX", 1);
        for (MeshRenderer*& wall : walls) {
            wall = SceneObject::Create("Wall")->AddComponent<MeshRenderer>();
            wall->SetMesh(PrimitiveMesh::Box);
            wall->SetSharedMaterial(shared);
        }
    }

    // Members are built in declaration order and destroyed in reverse, so log exists before host
    // starts and is still there while host shuts down.
    LogCapture log;
    Host host{HostOptions::Headless()};
    MaterialPtr shared = std::make_shared<Material>("Shield", "WallLook");
    MeshRenderer* walls[2] = {};
};

TEST_F(RendererTest, WritingThroughOneRenderersMaterialTouchesNothingElse) {
    // This first call to Material() gives the wall a copy of its own, so 4 lands in the copy while
    // shared stays at 1.
    walls[0]->Material()->SetInt("_ShieldPatternSizeX", 4);
    // SharedMaterial() returns what the slot holds now, which after the write is the wall's own
    // copy and no longer shared.
    EXPECT_EQ(walls[0]->SharedMaterial()->GetInt("_ShieldPatternSizeX"), 4)
        << "its own copy is what it draws";
    EXPECT_EQ(shared->GetInt("_ShieldPatternSizeX"), 1);
    EXPECT_EQ(walls[1]->SharedMaterial(), shared);
    EXPECT_TRUE(walls[0]->HasOwnMaterial());
    EXPECT_FALSE(walls[1]->HasOwnMaterial());
}

// Material() copies on the first call and hands back the same pointer afterwards. If it copied
// again, the 500 written through first would not belong to the material that is drawn.
TEST_F(RendererTest, TheOwnCopyIsMadeOnceAndKept) {
    MaterialPtr first = walls[0]->Material();
    first->SetFloat("_HitTime", 500.0f);
    EXPECT_EQ(walls[0]->Material(), first);
    EXPECT_EQ(walls[0]->Material()->GetFloat("_HitTime"), 500.0f);
    EXPECT_EQ(first->Shader(), "Shield");
}

// Assigning to slot 0 replaces the own copy and clears the ownership mark. The next Material()
// call therefore copies other, and the 2 goes into that new copy, leaving other without the
// property.
TEST_F(RendererTest, AssigningAMaterialDropsTheOwnCopy) {
    walls[0]->Material()->SetInt("_ShieldPatternSizeX", 4);
    auto other = std::make_shared<Material>("Shield", "Other");
    walls[0]->SetSharedMaterial(0, other);
    EXPECT_FALSE(walls[0]->HasOwnMaterial());
    EXPECT_EQ(walls[0]->SharedMaterial(), other);
    walls[0]->Material()->SetInt("_ShieldPatternSizeX", 2);
    EXPECT_FALSE(other->Has("_ShieldPatternSizeX")) << "the next write copies the new material";
}

TEST_F(RendererTest, AMaterialListHasItsIndices) {
    auto hat = std::make_shared<Material>("Hat");
    // The list had one slot; assigning to index 2 grows it to three and leaves the skipped index 1
    // null. Reading index 3, past the end, gives null as well.
    walls[0]->SetSharedMaterial(2, hat);
    EXPECT_EQ(walls[0]->MaterialCount(), 3);
    EXPECT_EQ(walls[0]->SharedMaterial(0), shared);
    EXPECT_EQ(walls[0]->SharedMaterial(1), nullptr);
    EXPECT_EQ(walls[0]->SharedMaterial(2), hat);
    EXPECT_EQ(walls[0]->SharedMaterial(3), nullptr);
    // Slot 1 exists but is empty, so a material is made for it. An index outside the list gets
    // null instead, as the next test shows.
    EXPECT_TRUE(walls[0]->Material(1)) << "an empty slot still gets a material to write into";
    walls[0]->Material(2)->SetColor("_Tint", Rgba::Black());
    EXPECT_FALSE(hat->Has("_Tint"));
}

// Each wall has a single slot, so both 1 and -1 lie outside the list. Each request returns null
// and logs one error, which makes two.
TEST_F(RendererTest, AskingForAMaterialThatIsNotThereIsReported) {
    EXPECT_EQ(walls[0]->Material(1), nullptr);
    EXPECT_EQ(walls[0]->Material(-1), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "renderer on 'Wall' has no material 1"));
}

TEST_F(RendererTest, ACloneLooksLikeItsOriginalButKeepsToItself) {
    walls[0]->Material()->SetInt("_ShieldPatternSizeX", 4);
    // Instantiate takes a component here and returns the matching component of the new object. The
    // wall already owns a copy holding 4, so the clone has to start from that value and not from
    // the 1 in shared.
    MeshRenderer* clone = Instantiate(*walls[0]);
    ASSERT_NE(clone, walls[0]);
    EXPECT_EQ(clone->Mesh(), PrimitiveMesh::Box);
    EXPECT_EQ(clone->SharedMaterial()->GetInt("_ShieldPatternSizeX"), 4);
    clone->Material()->SetInt("_ShieldPatternSizeX", 9);
    EXPECT_EQ(walls[0]->SharedMaterial()->GetInt("_ShieldPatternSizeX"), 4);
    // Writes go both ways to show that the copies are separate: the clone's 9 leaves the original
    // at 4, and the original's 5 leaves the clone at 9.
    walls[0]->Material()->SetInt("_ShieldPatternSizeX", 5);
    EXPECT_EQ(clone->SharedMaterial()->GetInt("_ShieldPatternSizeX"), 9);
    EXPECT_EQ(shared->GetInt("_ShieldPatternSizeX"), 1);
}

TEST_F(RendererTest, ClonesOfATemplateShareItsMaterialUntilTheyWrite) {
    SceneObject* food = Templates::Create("RendererTestFood");
    food->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    // Neither the template nor its clones have called Material(), so cloning passes on the very
    // same pointer and makes no new material.
    MeshRenderer* a = Instantiate(*food)->GetComponent<MeshRenderer>();
    MeshRenderer* b = Instantiate(*food)->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->SharedMaterial(), shared);
    EXPECT_EQ(b->SharedMaterial(), shared);
}

// The belly's blend weight follows fat without limit; only the art decides how it looks.
TEST_F(RendererTest, BlendShapeWeightsAreKeptAsSet) {
    auto* body = SceneObject::Create("Body")->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(body->GetBlendShapeWeight(0), 0.0f) << "a shape never set";
    // The list runs below 0 and far above 100, so clamping to a percentage would fail here. Exact
    // comparison works because the float is stored and returned unchanged.
    for (const float weight : {-50.0f, 0.0f, 37.5f, 100.0f, 250.0f, 1e6f}) {
        body->SetBlendShapeWeight(1, weight);
        EXPECT_EQ(body->GetBlendShapeWeight(1), weight);
    }
    // Setting index 1 made room for two weights and left index 0 at 0. Reading index 7, beyond the
    // count, also gives 0.
    EXPECT_EQ(body->BlendShapeCount(), 2);
    EXPECT_EQ(body->GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(body->GetBlendShapeWeight(7), 0.0f);
    SkinnedMeshRenderer* copy = Instantiate(*body);
    EXPECT_EQ(copy->GetBlendShapeWeight(1), 1e6f) << "weights are data and travel with clones";
}

TEST_F(RendererTest, RenderersComeFromSceneData) {
    TempDir dir;
    DataLoader loader{dir / "data"};
    std::vector<LoadError> errors;
    // The material is loaded before the scene, whose text refers to it by name. The assertion ends
    // the test if that fails, as the later checks depend on it.
    ASSERT_TRUE(loader.LoadAssetsFromText(
        "assets:\n  - {kind: Material, name: RendererTestSkin, shader: Character}\n",
        "data/assets/Looks.yaml", errors));
    Scene* scene = host.World().NewScene(7, "Side", true);
    ASSERT_TRUE(loader.BuildSceneFromText(R"(
scene: Side
objects:
  - name: Body
    components:
      - {type: SkinnedMeshRenderer, mesh: Capsule, materials: [RendererTestSkin], blendShapeWeights: [0, 120]}
  - name: Floor
    components: [{type: MeshRenderer, mesh: Plane, materials: [RendererTestSkin, RendererTestSkin]}]
)",
                                          "data/scenes/Side.yaml", *scene, errors))
        << (errors.empty() ? "" : errors.front().ToString());
    // Root objects come in the order of the text, Body and then Floor. at() throws if one is
    // missing instead of reading past the end.
    auto roots = scene->RootObjects();
    auto* body = roots.at(0)->GetComponent<SkinnedMeshRenderer>();
    auto* floor = roots.at(1)->GetComponent<MeshRenderer>();
    ASSERT_TRUE(body && floor);
    EXPECT_EQ(body->Mesh(), PrimitiveMesh::Capsule);
    // The second entry of the list [0, 120] becomes index 1, and 120 arrives unclamped, just as
    // with a weight set from code.
    EXPECT_EQ(body->GetBlendShapeWeight(1), 120.0f);
    EXPECT_EQ(body->SharedMaterial(), Assets::Get<Material>("RendererTestSkin"));
    EXPECT_EQ(floor->Mesh(), PrimitiveMesh::Plane);
    // Naming the same material twice fills two slots; duplicates are not merged.
    EXPECT_EQ(floor->MaterialCount(), 2);
}

}  // namespace

// Character cosmetics: the tint and colour shift on the character's own material copy, the death
// effect and the footstep puffs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/characters/CharacterMaterial.h"
#include "game/characters/DieFeedback.h"
#include "game/characters/MoveFeedback.h"
#include "platform/Assets.h"
#include "platform/Particles.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "support/GameScene.h"

namespace {

// Loads two shared materials, then builds characters from text in each test. Properties are read
// from the material in the renderer's slot and compared with the shared assets, which must stay as
// they were loaded.
class Cosmetics : public GameSceneTest {
protected:
    void SetUp() override {
        std::vector<LoadError> errors;
        ASSERT_TRUE(
            loader.LoadAssetsFromText("assets:\n  - {kind: Material, name: Skin, shader: Character}\n"
                                      "  - {kind: Material, name: Eyes, shader: Character}\n",
                                      "Skins.yaml", errors))
            << ListErrors(errors);
    }
    // Two copies of one body with `fields` on its CharacterMaterial, driving material 1.
    void BuildBodies(std::string_view fields) {
        // Slot 1 holds Skin and slot 0 holds Eyes, so index 1 must touch the Skin alone. `fields`
        // is appended as it stands, so its lines must carry the eight spaces of indentation of the
        // component's other keys.
        std::string body = "    components:\n      - {type: SkinnedMeshRenderer, materials: [Eyes, Skin]}\n";
        body += "      - type: CharacterMaterial\n        materialIndex: 1\n" + std::string(fields);
        Build("scene: Bodies\nobjects:\n  - name: A\n" + body + "  - name: B\n" + body);
        host.Frame(0.02f);
    }
    // Finds the body by name and returns whatever material now sits in slot 1, or null if no body
    // has that name. It goes through SharedMaterial so as to look at the slot itself.
    static MaterialPtr Driven(const char* name) {
        for (CharacterMaterial* c : FindObjectsOfType<CharacterMaterial>())
            if (c->GetSceneObject().Name() == name)
                return c->GetSceneObject().GetComponent<SkinnedMeshRenderer>()->SharedMaterial(1);
        return nullptr;
    }
};

TEST_F(Cosmetics, ByDefaultTheOwnCopyIsTintedWhiteWithoutShift) {
    BuildBodies("");
    const MaterialPtr a = Driven("A");
    EXPECT_NE(a, Assets::Get<Material>("Skin")) << "an own copy";
    EXPECT_NE(a, Driven("B"));
    // The fallback is transparent black, and the one for the shifts is -1, so a property that was
    // never set can't pass for the expected white or 0.
    EXPECT_EQ(a->GetColor("_Tint", Rgba(0, 0, 0, 0)), Rgba::White());
    for (const char* p : {"_R", "_G", "_B"}) EXPECT_EQ(a->GetFloat(p, -1), 0) << p;
    EXPECT_FALSE(a->Has("_Texture"));
    // The tint went into the copy: the asset that other users share has gained no property.
    EXPECT_FALSE(Assets::Get<Material>("Skin")->Has("_Tint"));
    EXPECT_EQ(
        Find<CharacterMaterial>("A")->GetSceneObject().GetComponent<SkinnedMeshRenderer>()->SharedMaterial(0),
        Assets::Get<Material>("Eyes"))
        << "only the chosen material";
}

TEST_F(Cosmetics, ARandomShiftGivesEachCopyItsOwnHundredths) {
    BuildBodies(
        "        assignRandomShift: true\n        useNewTexture: true\n        newTexture: Stripes\n");
    float sum = 0;
    for (const char* body : {"A", "B"})
        for (const char* p : {"_R", "_G", "_B"}) {
            // The fallback of -1 lies outside the range checked below, so a missing shift fails.
            const float v = Driven(body)->GetFloat(p, -1);
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
            EXPECT_NEAR(v * 100, std::round(v * 100), 1e-3) << body << p;
            // Adds the shifts of A and subtracts those of B. Two bodies with the same three shifts
            // would give exactly 0.
            sum += v * (body[0] == 'A' ? 1.0f : -1.0f);
        }
    EXPECT_NE(sum, 0) << "the two copies drew apart";
    EXPECT_EQ(Driven("A")->GetTexture("_Texture"), "Stripes");
}

TEST_F(Cosmetics, ATintChangedInPlayShowsOnlyWhenReappliedEveryFrame) {
    const struct {
        const char* fields;
        bool shows;
    } rows[] = {{"        executeInUpdate: true\n", true}, {"", false}};
    for (const auto& r : rows) {
        BuildBodies(r.fields);
        // Changed after the first frame has applied the default white, so the new tint can only
        // show if the component applies it again.
        Find<CharacterMaterial>("A")->tint = Rgba(1, 0, 0, 1);
        host.Frame(0.02f);
        EXPECT_EQ(Driven("A")->GetColor("_Tint") == Rgba(1, 0, 0, 1), r.shows) << r.fields;
        // Both rows build bodies called A and B, so the old ones must be gone at once, or the
        // lookups by name in the next row could find them.
        for (SceneObject* o : host.World().DefaultScene()->RootObjects()) DestroyImmediate(o);
    }
}

TEST_F(Cosmetics, TheDeathEffectIsLeftWhereTheCharacterStoodAndStepsPuffDust) {
    // Neither the effect nor the dust plays on awake, so a system found playing was started by the
    // call under test.
    AddTemplate("template: Poof\nobject:\n  components: [{type: ParticleSystem, playOnAwake: false}]\n");
    Build(R"(scene: Feet
objects:
  - name: Body
    position: [3, 0, 4]
    rotation: [0, 45, 0]
    components:
      - {type: DieFeedback, dieFeedback: {template: Poof}}
      - {type: MoveFeedback, runFeedbackLeft: Body/Left, runFeedbackRight: Body/Right}
    children:
      - {name: Left, components: [{type: ParticleSystem, playOnAwake: false}]}
      - {name: Right, components: [{type: ParticleSystem, playOnAwake: false}]}
)");
    host.Frame(0.02f);
    SceneObject& body = Find<DieFeedback>("Body")->GetSceneObject();
    const TypeInfo* info = Find<DieFeedback>("Body")->GetTypeInfo();
    ASSERT_NE(info->FindMethod("PlayOnDie"), nullptr) << "animation events call it by name";
    // Called through the type information, the same way as a caller that knows just the method's
    // name.
    info->FindMethod("PlayOnDie")->call(*body.GetComponent<DieFeedback>());
    int copies = 0;
    // The two foot systems are in this list as well, so the copies of the effect are picked out by
    // name.
    for (const ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
        if (p->GetSceneObject().Name() == "Poof") {
            ++copies;
            EXPECT_EQ(p->GetTransform().Position(), Vec3(3, 0, 4));
            // With no parent, the effect stays in place when the character's object is moved or
            // destroyed.
            EXPECT_EQ(p->GetTransform().Parent(), nullptr);
        }
    EXPECT_EQ(copies, 1);
    MoveFeedback* feet = body.GetComponent<MoveFeedback>();
    ParticleSystem* left = Find<ParticleSystem>("Left");
    ParticleSystem* right = Find<ParticleSystem>("Right");
    feet->PlayOnStepLeft();
    EXPECT_TRUE(left->IsPlaying());
    // Checked between the two steps, since after the right step both would be playing.
    EXPECT_FALSE(right->IsPlaying());
    feet->PlayOnStepRight();
    EXPECT_TRUE(right->IsPlaying());
}

}  // namespace

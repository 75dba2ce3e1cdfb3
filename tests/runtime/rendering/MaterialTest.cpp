// Materials: named shader parameters, copies, and "Material" data assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Rendering.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextData.h"

namespace {

TEST(Material, KeepsOneValueOfOneKindPerName) {
    Material m("Wall");
    m.SetFloat("_HitTime", 500.0f);
    m.SetInt("_ShieldPatternSizeX", 4);
    m.SetColor("_Tint", Rgba(1, 0.5f, 0, 1));
    m.SetVector("_HitPosition", Vec4(1, 2, 3, 0));
    m.SetTexture("_Texture", "Stripes");
    EXPECT_EQ(m.GetFloat("_HitTime"), 500.0f);
    EXPECT_EQ(m.GetInt("_ShieldPatternSizeX"), 4);
    EXPECT_EQ(m.GetColor("_Tint"), Rgba(1, 0.5f, 0, 1));
    EXPECT_EQ(m.GetVector("_HitPosition"), Vec4(1, 2, 3, 0));
    EXPECT_EQ(m.GetTexture("_Texture"), "Stripes");
    // Five names were written, one of each kind, and all of them share a single list of
    // parameters.
    EXPECT_EQ(m.Params().size(), 5u);

    // Zero is stored like any other value. It does not remove the parameter, so the count stays at
    // five.
    m.SetFloat("_HitTime", 0.0f);
    EXPECT_EQ(m.GetFloat("_HitTime"), 0.0f);
    EXPECT_EQ(m.Params().size(), 5u) << "a second write replaces the value";
}

// A name has one slot whatever the kind, so writing a float under `_ScaleX` discards the int that
// was there.
TEST(Material, AWriteOfAnotherKindReplacesTheValueAndReadsFallBack) {
    Material m;
    m.SetInt("_ScaleX", 4);
    m.SetFloat("_ScaleX", 0.72f);
    EXPECT_EQ(m.KindOf("_ScaleX"), MaterialParamKind::Float);
    // The stored 0.72 is not converted to an int. A read of the wrong kind gives the caller's
    // fallback, just as a missing name does.
    EXPECT_EQ(m.GetInt("_ScaleX", -1), -1);
    EXPECT_FLOAT_EQ(m.GetFloat("_ScaleX"), 0.72f);
    EXPECT_FALSE(m.Has("_ScaleY"));
    EXPECT_EQ(m.KindOf("_ScaleY"), std::nullopt);
    // Without a fallback from the caller, a missing colour reads as white.
    EXPECT_EQ(m.GetColor("_Missing"), Rgba::White());
    EXPECT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
}

TEST(Material, ACopyStartsAlikeAndGoesItsOwnWay) {
    Material floor("Ground", "Grass");
    floor.SetInt("_ScaleX", 4);
    auto copy = Material::CopyOf(floor);
    EXPECT_EQ(copy->Shader(), "Ground");
    EXPECT_EQ(copy->Name(), "Grass");
    EXPECT_EQ(copy->GetInt("_ScaleX"), 4);
    // One write adds a new name and the next changes a name both materials have. Neither may show
    // in the source, which rules out shared storage.
    copy->SetFloat("_Darken", 0.4f);
    copy->SetInt("_ScaleX", 1);
    EXPECT_FALSE(floor.Has("_Darken"));
    EXPECT_EQ(floor.GetInt("_ScaleX"), 4);
}

// The test relies on the order of the versions, not on the size of each increase. A change of
// shader has to raise the version just as a parameter write does.
TEST(Material, ItsVersionGrowsWithEveryChange) {
    Material m;
    const uint64_t start = m.Version();
    m.SetFloat("_HitTime", 1.0f);
    const uint64_t afterWrite = m.Version();
    EXPECT_GT(afterWrite, start);
    m.SetShader("Other");
    EXPECT_GT(m.Version(), afterWrite);
}

// ---- data assets -------------------------------------------------------------------------------------

class MaterialData : public ::testing::Test, protected TextData {
protected:
    bool Load(const std::string& yaml) { return LoadAssets(yaml, "data/assets/Looks.yaml"); }

    LogCapture log;
    Host host{HostOptions::Headless()};
};

TEST_F(MaterialData, AMaterialAssetHoldsEveryKindOfParameter) {
    ASSERT_TRUE(Load(R"(
assets:
  - kind: Material
    name: DataCharacterSkin
    shader: Character
    floats: {_R: 0.25}
    ints: {_ScaleX: 4}
    colors: {_Tint: [1, 0.5, 0], _Shade: "#00FF0080"}
    vectors: {_HitPosition: [1, 2, 3, 0]}
    textures: {_Texture: Dots}
)")) << (errors.empty() ? "" : errors.front().ToString());
    auto m = Assets::Get<Material>("DataCharacterSkin");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name(), "DataCharacterSkin");
    EXPECT_EQ(m->Shader(), "Character");
    EXPECT_FLOAT_EQ(m->GetFloat("_R"), 0.25f);
    EXPECT_EQ(m->GetInt("_ScaleX"), 4);
    // The asset gives three numbers for this colour, so alpha falls back to 1.
    EXPECT_EQ(m->GetColor("_Tint"), Rgba(1, 0.5f, 0, 1));
    // The hex form carries alpha in its last two digits: 80 is 128 out of 255, or about 0.5.
    EXPECT_EQ(m->GetColor("_Shade"), Rgba(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(m->GetVector("_HitPosition"), Vec4(1, 2, 3, 0));
    EXPECT_EQ(m->GetTexture("_Texture"), "Dots");
}

struct BadMaterial {
    const char* body;
    int line;
    // Matched as a part of the reported message, so the loader may put more text around it.
    const char* message;
};

TEST_F(MaterialData, MistakesAreReportedWhereTheyAre) {
    // Nothing is rounded or padded to fit: 4.5 is refused as an integer, two numbers are too few
    // for a colour and three too few for a vector.
    const BadMaterial cases[] = {
        {"    ints: {_ScaleX: 4.5}\n", 4, "expected an integer"},
        {"    floats: {_R: red}\n", 4, "expected a number"},
        {"    colors: {_Tint: [1, 0]}\n", 4, "expected a colour"},
        {"    vectors: {_HitPosition: [1, 2, 3]}\n", 4, "expected [x, y, z, w]"},
        {"    floats: {_R: 1}\n    ints: {_R: 2}\n", 5, "parameter '_R' is given twice"},
        {"    shade: Character\n", 4,
         "unknown key 'shade' in an asset of kind Material (it takes: kind, name, shader, floats, ints, "
         "colors, "
         "vectors, textures)"},
    };
    for (const BadMaterial& c : cases) {
        // Emptied for each case, because the checks read the first error and one left from the
        // previous case would be taken for this one's.
        errors.clear();
        EXPECT_FALSE(Load("assets:\n  - kind: Material\n    name: DataBroken\n" + std::string(c.body)))
            << c.body;
        // Must stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(errors.empty()) << c.body;
        EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << errors.front().ToString();
        EXPECT_EQ(errors.front().line, c.line) << errors.front().ToString();
        // One bad parameter rejects the whole asset, so no half-filled material can be fetched by
        // its name.
        EXPECT_FALSE(Assets::Get<Material>("DataBroken"));
    }
}

}  // namespace

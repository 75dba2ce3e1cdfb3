// The display as the game's data builds it: every button in one style, and the tutorial's hint
// calling the rush by the name its banner shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "game/hud/FoodFever.h"
#include "game/hud/UIManager.h"
#include "platform/Assets.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scenes.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "runtime/data/LoadError.h"
#include "support/OwnDataRun.h"

namespace {

// The tutorial scene, which holds the whole display and the lessons' hints.
class DisplayData : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed fatal check here keeps the test body from running, so both tests can count on
        // the tutorial scene being loaded after these five frames.
        ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
        run.Start();
        run.host.Frames(5, 1.0f / 60.0f);
        ASSERT_NE(run.host.Scenes().Loaded(OwnDataRun::TutorialScene), nullptr);
    }
    // Takes its argument by value and changes that copy. The lambda's unsigned char matters:
    // std::toupper is undefined for a negative char, which a byte above 127 can be.
    static std::string Upper(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
        return s;
    }

    OwnDataRun run;
};

TEST_F(DisplayData, EveryButtonHasOneShapeSizeAndLettering) {
    struct Look {
        Vec2 size;
        // Compared by address, so two buttons match only when they share one picture object, not
        // when two pictures merely look alike.
        const void* picture;
        float fontSize;
        bool bold;
        Rgba colour;
        bool operator==(const Look&) const = default;
    };
    std::vector<std::pair<std::string, Look>> looks;
    for (Button* button : FindObjectsOfType<Button>(true)) {
        SceneObject& o = button->GetSceneObject();
        const Text* caption = o.GetComponentInChildren<Text>(true);
        ASSERT_NE(caption, nullptr) << o.Path();
        looks.push_back(
            {o.Path() + " \"" + caption->GetText() + "\"",
             {o.GetComponent<RectTransform>()->SizeDelta(), o.GetComponent<Image>()->GetPicture().get(),
              caption->FontSize(), caption->Bold(), caption->Color()}});
    }
    // With one button the loop would only compare the first look with itself, and with none it
    // would check nothing, so either would pass unnoticed.
    ASSERT_GT(looks.size(), 1u);
    for (const auto& [what, look] : looks)
        EXPECT_TRUE(look == looks.front().second) << what << " against " << looks.front().first;
}

TEST_F(DisplayData, TheRushHintCallsTheRushByItsBannersName) {
    std::string banner = UIManager::Instance()->FoodFever->GetSceneObject().GetComponent<Text>()->GetText();
    // Drops each exclamation mark wherever it stands, so "GO! GO!!" becomes "GO GO"; spaces stay
    // and must match the hint's.
    banner.erase(std::remove(banner.begin(), banner.end(), '!'), banner.end());
    // An empty banner would be found at position 0 of whatever the hint says, and the last check
    // would prove nothing.
    ASSERT_FALSE(banner.empty());
    const SceneObject* label = Templates::Find("CharacterLabel");
    ASSERT_NE(label, nullptr);
    const Transform* hint = label->GetTransform().Find("SugarRushHint");
    ASSERT_NE(hint, nullptr);
    const std::string text = hint->GetSceneObject().GetComponent<Text>()->GetText();
    // Both sides are upper-cased, so only the letters' case may differ; the name must appear
    // unbroken, with other words allowed around it.
    EXPECT_NE(Upper(text).find(Upper(banner)), std::string::npos)
        << "\"" << text << "\" against \"" << banner << "\"";
}

}  // namespace

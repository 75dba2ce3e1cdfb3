// The level's display in the real window over the game's own data, at a wide and a tall shape,
// read from the UI model's rectangles and the drawn pixels: the clock, ranking, banners and
// buttons stay apart and inside the screen; a banner comes, holds and goes, and never stands over
// a result or the hat screen; the result screens show the final standings with the player's row;
// a long name stays in its column and the player's row reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/hud/FoodFever.h"
#include "game/hud/RankingView.h"
#include "game/hud/ShowDown.h"
#include "game/hud/TimerView.h"
#include "game/hud/UIManager.h"
#include "game/tutorial/TutorialView.h"
#include "platform/Button.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/ParamNames.h"

namespace {

constexpr float PhysicsStepTime = 0.02f;

// Pixels of the frame, x from the left and y from the top, [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    int Area() const { return (x1 - x0) * (y1 - y0); }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

using Pixel = FrameCapture::Pixel;

auto Near(Rgba colour, int tolerance = 40) {
    return [=](Pixel p) {
        const auto close = [&](uint8_t v, float c) { return std::abs(v - c * 255.0f) <= tolerance; };
        return close(p.r, colour.r) && close(p.g, colour.g) && close(p.b, colour.b);
    };
}

// Contrast of two colours as the web's accessibility rules measure it (1 to 21).
float Contrast(Rgba a, Rgba b) {
    const auto luminance = [](Rgba c) {
        const auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

const Rgba ShowDownYellow{1.0f, 0.84f, 0.04f, 1};
const Rgba FoodFeverPink{1.0f, 0.31f, 0.64f, 1};
const Rgba AlertRed{1.0f, 0.23f, 0.19f, 1};
const Rgba ButtonGreen{0.3f, 0.85f, 0.39f, 1};

// At shapes whose display is the window's own (WideAndTall), so the window opens at its full size.
class WindowHud : public ShapedWindowTest {
protected:
    // OpenGame, the window filling the display.
    void OpenFullSize(bool tutorialDone) {
        ASSERT_NO_FATAL_FAILURE(OpenGame(tutorialDone));
        ASSERT_EQ(window->Width(), GetParam().width);
        ASSERT_EQ(window->Height(), GetParam().height);
    }
    // The level scene in the window, started by a short press as a player starts it.
    void StartLevel() {
        ASSERT_NO_FATAL_FAILURE(OpenFullSize(true));
        Frames(5);
        level = LevelController::Instance();
        ASSERT_NE(level, nullptr);
        // Frames of one physics step each, so that the joystick samples the key's press.
        Key(SDL_SCANCODE_D, true);
        for (int i = 0; i < 30 && !level->IsLevelStarted(); ++i) Frames(1, PhysicsStepTime);
        Key(SDL_SCANCODE_D, false);
        ASSERT_TRUE(level->IsLevelStarted()) << "the first move starts it";
        Frames(2);
        player = FindObjectOfType<PlayerCharacter>();
        ASSERT_NE(player, nullptr);
    }
    static SceneObject* Object(std::string_view path) {
        for (RectTransform* rect : FindObjectsOfType<RectTransform>(true))
            if (rect->GetSceneObject().Path() == path) return &rect->GetSceneObject();
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    static bool Shown(std::string_view path) {
        const SceneObject* o = Object(path);
        return o && o->ActiveInHierarchy();
    }
    static Text& TextAt(std::string_view path) { return *Object(path)->GetComponent<Text>(); }
    Box BoxOf(std::string_view path) const {
        const Rect r = Object(path)->GetComponent<RectTransform>()->ScreenRect();
        const int h = window->Height();
        return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(h - r.y - r.height)),
                static_cast<int>(std::lround(r.x + r.width)), static_cast<int>(std::lround(h - r.y))};
    }
    Box Screen() const { return {0, 0, window->Width(), window->Height()}; }
    static int CountIn(const FrameCapture& frame, const Box& b, const std::function<bool(Pixel)>& test) {
        return Count(frame, b.x0, b.y0, b.x1, b.y1, test);
    }
    // Each inside the screen and no two overlapping.
    void ExpectApartAndInside(const std::vector<std::string>& paths) const {
        for (size_t i = 0; i < paths.size(); ++i) {
            const Box a = BoxOf(paths[i]);
            EXPECT_TRUE(a.Inside(Screen())) << paths[i] << " " << a << " leaves the screen";
            for (size_t j = i + 1; j < paths.size(); ++j) {
                const Box b = BoxOf(paths[j]);
                EXPECT_FALSE(a.Overlaps(b)) << paths[i] << " " << a << " overlaps " << paths[j] << " " << b;
            }
        }
    }
    // The ranking rows a view shows, top rows first.
    static std::vector<std::string> ShownRows(const std::string& view) {
        std::vector<std::string> rows;
        for (const char* row : {"/Row1", "/Row2", "/Row3", "/PlayerRow"})
            if (Shown(view + row)) rows.push_back(view + row);
        return rows;
    }
    void ExpectFinalStandings(bool win) {
        const std::string form = win ? "Canvas/WinLoseView/Win" : "Canvas/WinLoseView/Lose";
        ASSERT_TRUE(Shown(form));
        EXPECT_FALSE(Shown("Canvas/RankingView")) << "the running level's ranking is hidden";
        ASSERT_TRUE(Shown("Canvas/WinLoseView/RankingView")) << "the result's own ranking is up";
        const int p = level->GetPlayerIndexInCharsList();
        ASSERT_GE(p, 0);
        const std::vector<std::string> rows = ShownRows("Canvas/WinLoseView/RankingView");
        ASSERT_EQ(rows.size(), p < 3 ? 3u : 4u) << "the top three, then the player's row when below them";
        const auto& alive = level->AliveChars();
        for (size_t b = 0; b < 3; ++b)
            EXPECT_EQ(TextAt(rows[b] + "/Name").GetText(), alive[b]->CharacterName()) << rows[b];
        const std::string playerRow = rows[static_cast<size_t>(std::min(p, 3))];
        EXPECT_EQ(TextAt(playerRow + "/Name").GetText(), player->CharacterName());
        EXPECT_EQ(TextAt(playerRow + "/Rank").GetText(), "#" + std::to_string(p + 1));
        const FrameCapture frame = window->Capture();
        Keep(frame, Shot(win ? "win" : "loss-on-rank"));
        const auto plate = [](Pixel px) {
            return px.r > 215 && px.g > 205 && px.b > 160 && px.r > px.b + 15;
        };
        const Box row = BoxOf(playerRow);
        EXPECT_GT(CountIn(frame, row, plate), row.Area() / 3) << "the player's row stands out";
        std::vector<std::string> parts = rows;
        if (win) parts.push_back(form + "/Text");
        parts.push_back(form + (win ? "/BtnNext" : "/BtnRetry"));
        ExpectApartAndInside(parts);
    }
    // Pixels of the banner's box that showing it in full (active, opaque, at its size) would
    // change: none while it is on screen, its lettering's worth when it is not.
    int MissingBannerPixels(std::string_view path) const {
        SceneObject& banner = *Object(path);
        Text& text = *banner.GetComponent<Text>();
        Transform& t = banner.GetTransform();
        const bool wasActive = banner.ActiveSelf();
        const Rgba colour = text.Color();
        const Vec3 scale = t.LocalScale();
        const FrameCapture now = window->Capture();
        banner.SetActive(true);
        text.SetColor({colour.r, colour.g, colour.b, 1});
        t.SetLocalScale(Vec3::One());
        const FrameCapture full = window->Capture();
        banner.SetActive(wasActive);
        text.SetColor(colour);
        t.SetLocalScale(scale);
        const Box box = BoxOf(path);
        int differing = 0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, now.height); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, now.width); ++x)
                differing += Differ(now.At(x, y), full.At(x, y)) ? 1 : 0;
        return differing;
    }
    static bool Differ(Pixel a, Pixel b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 60;
    }
    std::string Shot(std::string_view what) const { return std::string(what) + "-" + GetParam().label; }

    LevelController* level = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_P(WindowHud, TheClockRankingAndBannersStayApartAndInsideTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // Everything the running level may show at once, shown together.
    const std::vector<std::string> parts = {
        "Canvas/TimerView/Small",  "Canvas/TimerView/Big",    "Canvas/RankingView/Row1",
        "Canvas/RankingView/Row2", "Canvas/RankingView/Row3", "Canvas/RankingView/PlayerRow",
        "Canvas/ShowDown",         "Canvas/FoodFever",        "Canvas/FingerMoveView"};
    for (const std::string& part : parts) Object(part)->SetActive(true);
    TextAt("Canvas/TimerView/Big").SetText("00:09");
    const FrameCapture frame = window->Capture();
    Keep(frame, Shot("hud-parts"));
    ExpectApartAndInside(parts);
    EXPECT_GT(CountIn(frame, BoxOf("Canvas/ShowDown"), Near(ShowDownYellow)), 1500) << "the showdown banner";
    EXPECT_GT(CountIn(frame, BoxOf("Canvas/FoodFever"), Near(FoodFeverPink)), 1500)
        << "the food fever banner";
    EXPECT_GT(CountIn(frame, BoxOf("Canvas/TimerView/Big"), Near(AlertRed)), 1500) << "the alert clock";
    const auto white = [](Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    EXPECT_GT(CountIn(frame, BoxOf("Canvas/TimerView/Small"), white), 300) << "the clock";
}

TEST_P(WindowHud, ABannerComesHoldsAboutASecondAndAHalfAndGoes) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    struct Case {
        const char* path;
        Rgba colour;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"Canvas/FoodFever", FoodFeverPink, [&] { player->SetSugarRushFat(10000); }},
        {"Canvas/ShowDown", ShowDownYellow, [&] { level->StartShowDown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.play();
        Frames(30);
        EXPECT_TRUE(Shown(c.path));
        const FrameCapture in = window->Capture();
        Keep(in, Shot(Object(c.path)->Name()));
        EXPECT_GT(CountIn(in, BoxOf(c.path), Near(c.colour)), 1500) << "in after half a second";
        EXPECT_LT(MissingBannerPixels(c.path), 50) << "in full";
        Frames(60);
        EXPECT_TRUE(Shown(c.path));
        EXPECT_LT(MissingBannerPixels(c.path), 50) << "still there after a second and a half";
        Frames(60);
        EXPECT_FALSE(Shown(c.path)) << "gone once its animation is over";
        EXPECT_GT(MissingBannerPixels(c.path), 1500) << "nothing of it left on screen";
    }
}

TEST_P(WindowHud, NoBannerStandsOverTheResultOrTheHatScreen) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    FoodFever& foodFever = *UIManager::Instance()->FoodFever;
    ShowDown& showDown = *UIManager::Instance()->ShowDown;
    foodFever.ComeAndGo();
    showDown.ComeAndGo();
    Frames(20);
    ASSERT_TRUE(Shown("Canvas/FoodFever") && Shown("Canvas/ShowDown"));
    player->SetFat(500);
    level->SetLevelSuccess();
    EXPECT_FALSE(Shown("Canvas/FoodFever")) << "the banners leave when the level is decided";
    EXPECT_FALSE(Shown("Canvas/ShowDown"));
    const auto noBanners = [&](std::string_view screen) {
        foodFever.ComeAndGo();
        showDown.ComeAndGo();
        Frames(20);
        Keep(window->Capture(), Shot(screen));
        for (const char* banner : {"Canvas/FoodFever", "Canvas/ShowDown"}) {
            EXPECT_FALSE(Shown(banner)) << banner << " comes over the " << screen;
            EXPECT_GT(MissingBannerPixels(banner), 1000) << banner << " drawn over the " << screen;
        }
    };
    ASSERT_TRUE(Shown("Canvas/WinLoseView/Win"));
    noBanners("result");
    Key(SDL_SCANCODE_RETURN, true);  // the screen's button: on to the hat a fresh player earns
    Frames(2);
    Key(SDL_SCANCODE_RETURN, false);
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/HatProgressView"));
    noBanners("hat-screen");
}

TEST_P(WindowHud, TheHatScreensPartsStayApartAndInsideTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    player->SetFat(500);
    level->SetLevelSuccess();
    Frames(2);
    Key(SDL_SCANCODE_RETURN, true);
    Frames(2);
    Key(SDL_SCANCODE_RETURN, false);
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/HatProgressView"));
    Object("Canvas/HatProgressView/BtnClaim")->SetActive(true);  // it comes once the fill is done
    const FrameCapture frame = window->Capture();
    Keep(frame, Shot("hat-claim"));
    ExpectApartAndInside({"Canvas/HatProgressView/HatName", "Canvas/HatProgressView/Silhouette",
                          "Canvas/HatProgressView/Description", "Canvas/HatProgressView/Progress",
                          "Canvas/HatProgressView/BtnClaim"});
    const Box button = BoxOf("Canvas/HatProgressView/BtnClaim");
    EXPECT_GT(CountIn(frame, button, Near(ButtonGreen)), button.Area() / 2) << "the button is drawn";
}

// The result screen of a level won at rank 1 or lost on rank (the player last): its own ranking
// shows the final standings, the player's row among them, clear of the sentence and the button.
TEST_P(WindowHud, TheWinScreenShowsTheFinalStandingsWithThePlayersRow) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    player->SetFat(500);
    level->SetLevelSuccess();
    Frames(5);
    ExpectFinalStandings(true);
}

TEST_P(WindowHud, ALossOnRankShowsTheFinalStandingsWithThePlayersRow) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    player->SetFat(1);
    level->SetLevelFail();
    Frames(5);
    ExpectFinalStandings(false);
}

TEST_P(WindowHud, ALongNameStaysInItsColumnAndThePlayersRowReads) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // The heaviest opponent, named with the pool's longest name, at the top of the ranking.
    Character* top = nullptr;
    for (const auto& c : level->AliveChars())
        if (!c->IsPlayer()) top = c.Get();
    ASSERT_NE(top, nullptr);
    top->SetCharacterName("Trixie Puddington");
    top->SetFat(999);
    player->SetFat(1);
    const std::string row = "Canvas/RankingView/Row1";
    ASSERT_EQ(TextAt(row + "/Name").GetText(), "Trixie Puddington");
    const Box whole = BoxOf(row), rank = BoxOf(row + "/Rank"), name = BoxOf(row + "/Name"),
              fat = BoxOf(row + "/Fat");
    for (const Box& column : {rank, name, fat})
        EXPECT_TRUE(column.Inside(whole)) << column << " in " << whole;
    EXPECT_FALSE(rank.Overlaps(name));
    EXPECT_FALSE(name.Overlaps(fat));
    // What the name draws: the row with and without it, its fat left out of both.
    TextAt(row + "/Fat").SetText("");
    const FrameCapture withName = window->Capture();
    Keep(withName, Shot("long-name"));
    TextAt(row + "/Name").SetText("");
    const FrameCapture without = window->Capture();
    Box drawn{whole.x1, whole.y1, whole.x0, whole.y0};
    int changed = 0;
    for (int y = whole.y0; y < whole.y1; ++y)
        for (int x = whole.x0; x < whole.x1; ++x) {
            if (!Differ(withName.At(x, y), without.At(x, y))) continue;
            ++changed;
            drawn = {std::min(drawn.x0, x), std::min(drawn.y0, y), std::max(drawn.x1, x + 1),
                     std::max(drawn.y1, y + 1)};
        }
    EXPECT_GT(changed, 300) << "the name is drawn";
    const Box slack{name.x0 - 2, name.y0 - 2, name.x1 + 2, name.y1 + 2};
    EXPECT_TRUE(drawn.Inside(slack)) << "the name draws " << drawn << ", its column is " << name;
    EXPECT_GE(drawn.y1 - drawn.y0, 12) << "shrunk to fit, still large enough to read";

    // The player's row, in last place below the top three: its texts against its plate as drawn.
    const std::string own = "Canvas/RankingView/PlayerRow";
    ASSERT_TRUE(Shown(own));
    const Rgba nameColour = TextAt(own + "/Name").Color(), rankColour = TextAt(own + "/Rank").Color();
    for (const char* part : {"/Rank", "/Name", "/Fat"}) TextAt(own + part).SetText("");
    const FrameCapture plain = window->Capture();
    const Box plate = BoxOf(own);
    const Pixel middle = plain.At((plate.x0 + plate.x1) / 2, (plate.y0 + plate.y1) / 2);
    const Rgba drawnPlate{middle.r / 255.0f, middle.g / 255.0f, middle.b / 255.0f, 1};
    EXPECT_GE(Contrast(nameColour, drawnPlate), 3.0f) << "the player's name on its plate";
    EXPECT_GE(Contrast(rankColour, drawnPlate), 3.0f) << "the player's rank on its plate";
}

TEST_P(WindowHud, TheTutorialsStartHintAndButtonStayClearOfTheClockAndRanking) {
    ASSERT_NO_FATAL_FAILURE(OpenFullSize(false));
    Frames(5);
    // The tutorial's last screen: its hint with the start button over the ranking and the clock.
    TutorialView* hints = FindObjectOfType<TutorialView>(true);
    ASSERT_NE(hints, nullptr);
    hints->Show();
    hints->ShowItem(2);
    UIManager::Instance()->RankingView->Show();
    UIManager::Instance()->TimerView->Show();
    Frames(2);
    const FrameCapture frame = window->Capture();
    Keep(frame, Shot("tutorial-start"));
    std::vector<std::string> parts = ShownRows("Canvas/RankingView");
    ASSERT_FALSE(parts.empty());
    for (const char* part : {"Hints/TutorialView/StartHint/Text", "Hints/TutorialView/StartHint/BtnStart",
                             "Canvas/TimerView/Small"})
        parts.push_back(part);
    ExpectApartAndInside(parts);
    const Box button = BoxOf("Hints/TutorialView/StartHint/BtnStart");
    EXPECT_GT(CountIn(frame, button, Near(ButtonGreen)), button.Area() / 2) << "the start button is drawn";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowHud, ::testing::ValuesIn(WideAndTall), LabelName());

}  // namespace

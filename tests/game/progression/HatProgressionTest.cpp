// The hat progression on the real store: counted wins, the unlock and the order of its writes,
// and what a new run finds.
#include <gtest/gtest.h>

#include <string>

#include "game/progression/HatInfo.h"
#include "game/progression/SkinManager.h"
#include "platform/Store.h"
#include "runtime/store/SqliteStore.h"
#include "support/GameScene.h"
#include "support/TempStore.h"

namespace {

// The bare look plus `specials.size()` hats.
std::string HatsYaml(const std::vector<bool>& specials, std::string_view skinExtra = "") {
    // The text is built in two passes: first the manager with its list of names, then one object
    // per name. Both passes use the same numbering, since the list refers to the objects by name.
    std::string y =
        "scene: Hats\nindex: 9\nobjects:\n  - name: Skins\n    components:\n      - type: SkinManager\n";
    y += "        _hatInfos: [";
    // The loop includes `specials.size()` because Hat0, the bare look, comes on top. {false, true}
    // gives Hat0, Hat1 and Hat2, with Hat2 special.
    for (size_t k = 0; k <= specials.size(); ++k)
        y += (k ? ", " : "") + std::string("Hat") + std::to_string(k);
    // `skinExtra` lands inside the manager's component, before the first hat object, so it has to
    // be whole field lines at that indent.
    y += "]\n" + std::string(skinExtra);
    for (size_t k = 0; k <= specials.size(); ++k) {
        y += "  - name: Hat" + std::to_string(k) + "\n    components:\n      - type: HatInfo\n";
        y += "        HatName: Hat" + std::to_string(k) + "\n";
        // Testing k first keeps Hat0 from indexing before the start of the vector.
        if (k > 0 && specials[k - 1]) y += "        IsSpecialHat: true\n";
    }
    return y;
}

// The tests drive the manager through its public calls and compare what it holds in memory with
// what the database holds.
class HatProgression : public GameSceneTest {
protected:
    SkinManager* Skins() { return SkinManager::Instance(); }
    // Reads through a second, read-only connection, which sees only committed data, so a value
    // still waiting in an open transaction would not show. A missing key gives 0; a failed open
    // gives -200, which no test expects and which therefore fails the comparison.
    int Committed(const char* key) const {
        SqliteStore second;
        return second.Open(store.Directory(), SqliteStore::Access::ReadOnly) ? second.GetInt(key, 0) : -200;
    }
    // Googletest makes a new fixture for each test, so stored values do not pass from one test to
    // another, though they do pass between builds inside one test.
    TempStore store;
};

// Bare look plus four hats, the second special: 4 wins, then 10, then 4 and 4.
TEST_F(HatProgression, WinsUnlockTheHatsInOrderAtTheirOwnSteps) {
    Build(HatsYaml({false, true, false, false}));
    std::vector<int> unlockWins;
    std::vector<std::string> unlocked;
    Skins()->Event_HatUnlocked.Subscribe([&](HatInfo* hat) { unlocked.push_back(hat->HatName); });
    int win = 0;
    // The limit of 100 ends the loop if the hats never run out; the expected run needs 22 wins.
    while (Skins()->IsAnyNewHatAvailable() && win < 100) {
        const int before = Skins()->CurrentHatIndex();
        Skins()->IncreaseNextHatProgress();
        ++win;
        if (Skins()->CurrentHatIndex() != before) unlockWins.push_back(win);
        // Checked after every win, not just at the end: both values must already be committed when
        // the call returns.
        EXPECT_EQ(Committed(SkinManager::IO_NextHatProgressPercent), Skins()->NextHatProgressPercent());
        EXPECT_EQ(Committed(SkinManager::IO_CurrentHatIndex), Skins()->CurrentHatIndex());
    }
    // An ordinary hat takes 4 wins at 25 percent each and the special one 10, so the unlocks fall
    // on wins 4, 4 + 10 = 14, 18 and 22.
    EXPECT_EQ(unlockWins, (std::vector<int>{4, 14, 18, 22}));
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Hat1", "Hat2", "Hat3", "Hat4"}));
    EXPECT_EQ(Skins()->GetNextHatInfo(), nullptr);
    EXPECT_EQ(Skins()->GetCurrentHatInfo()->HatName, "Hat4");
}

// The index is stored first and the progress goes back to 0 second; the event comes after both.
TEST_F(HatProgression, TheWinThatCompletesAHatUnlocksItAtOnce) {
    // Stored before the build, so the manager finds it when it loads. One win of 25 then brings 75
    // to exactly 100.
    Store::SetInt(SkinManager::IO_NextHatProgressPercent, 75);
    Build(HatsYaml({false, false}));
    EXPECT_EQ(Skins()->GetNextHatProgressStep(), 25);
    std::vector<std::string> seen;
    Skins()->Event_HatUnlocked.Subscribe([&](HatInfo* hat) {
        // The store is read inside the handler, so the text records what was committed at the
        // moment of the event; a write made after the event would show an old value here.
        seen.push_back(hat->HatName + " index " + std::to_string(Committed(SkinManager::IO_CurrentHatIndex)) +
                       " progress " + std::to_string(Committed(SkinManager::IO_NextHatProgressPercent)));
    });
    Skins()->IncreaseNextHatProgress();
    EXPECT_EQ(seen, std::vector<std::string>{"Hat1 index 1 progress 0"});
    EXPECT_EQ(Skins()->CurrentHatIndex(), 1);
    EXPECT_EQ(Skins()->NextHatProgressPercent(), 0);
}

TEST_F(HatProgression, StoredValuesAreReadSafely) {
    // -100 means the key is left unwritten, which is why the negative rows use other numbers.
    // Nothing clears the store between rows, so "fresh" has to stay first, and a later row that
    // left a key out would inherit the previous row's value.
    const struct {
        const char* name;
        int storedIndex, storedProgress;
        size_t hats;
        int index, progress;
        bool available;
    } rows[] = {
        {"fresh", -100, -100, 2, 0, 0, true},
        {"negative index and progress", -4, -30, 2, 0, 0, true},
        {"a stop between the unlock's writes is completed", 0, 100, 2, 1, 0, true},
        {"an index past a shortened list", 7, 25, 2, 7, 25, false},
        {"one entry: no hat to earn", 0, 0, 0, 0, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.storedIndex != -100) Store::SetInt(SkinManager::IO_CurrentHatIndex, r.storedIndex);
        if (r.storedProgress != -100) Store::SetInt(SkinManager::IO_NextHatProgressPercent, r.storedProgress);
        // `hats` does not count the bare look: 2 gives a list of three entries, 0 a list of one.
        // That is why index 7 is past the end in the fourth row and nothing is left to earn in the
        // last.
        Build(HatsYaml(std::vector<bool>(r.hats, false)));
        SkinManager* skins = FindObjectsOfType<SkinManager>(true).back();
        EXPECT_EQ(skins->CurrentHatIndex(), r.index);
        EXPECT_EQ(skins->NextHatProgressPercent(), r.progress);
        EXPECT_EQ(skins->IsAnyNewHatAvailable(), r.available);
        if (!r.available) {
            EXPECT_EQ(skins->GetNextHatInfo(), nullptr);
        }
        // Only the interrupted-unlock row gets here. Index 0 with progress 100 must become index 1
        // with progress 0 during loading, in the store as well as in memory.
        if (r.storedProgress >= 100) {
            EXPECT_EQ(Committed(SkinManager::IO_CurrentHatIndex), r.index)
                << "the completed unlock is stored";
            EXPECT_EQ(Committed(SkinManager::IO_NextHatProgressPercent), 0);
        }
        // Removed at once, so the next row's build is not met by this row's manager.
        DestroyImmediate(&skins->GetSceneObject());
    }
}

TEST_F(HatProgression, AnEmptyListHasNoHatsAtAll) {
    Build("scene: Hats\nindex: 9\nobjects:\n  - name: Skins\n    components:\n      - type: SkinManager\n");
    EXPECT_FALSE(Skins()->IsAnyNewHatAvailable()) << "index + 1 < size never wraps for an empty list";
    EXPECT_EQ(Skins()->GetCurrentHatInfo(), nullptr);
    EXPECT_EQ(Skins()->GetNextHatInfo(), nullptr);
    // Called directly, past the availability check, to show that with no next hat the index stays
    // where it is.
    Skins()->UnlockNextHat();
    EXPECT_EQ(Skins()->CurrentHatIndex(), 0);
}

}  // namespace

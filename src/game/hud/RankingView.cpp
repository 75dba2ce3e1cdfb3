/*
 * Fills the ranking rows from the level's list of living characters, in the order that list has.
 * Show activates the view, subscribes to the level's re-sort event when auto-update is on, and
 * fills the rows at once; each later event fills them again until Hide. Without a level the rows
 * stay as they are.
 */
#include "game/hud/RankingView.h"

#include <algorithm>
#include <cmath>

#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/hud/RankingItem.h"
#include "platform/Math.h"
#include "platform/Registry.h"

void RankingView::Describe(TypeBuilder<RankingView>& type) {
    type.Base<View>()
        .Field("_autoUpdate", &RankingView::_autoUpdate)
        .Field("_items", &RankingView::_items)
        .Field("_playerItem", &RankingView::_playerItem)
        .Required()
        .TakesNoSteps();
}

// Shown twice, it still listens once, so one Hide stops its updates.
void RankingView::Show() {
    View::Show();
    LevelController* level = LevelController::Instance();
    if (_autoUpdate && !_isSubscribed && level) {
        level->Event_SortedCharsListUpdated.Subscribe(this, &RankingView::OnSortedCharsListUpdate);
        _isSubscribed = true;
    }
    UpdateItems();
}

void RankingView::Hide() {
    if (_isSubscribed) {
        if (LevelController* level = LevelController::Instance())
            level->Event_SortedCharsListUpdated.Unsubscribe(this, &RankingView::OnSortedCharsListUpdate);
        // Cleared even when the level is already gone, so that the next Show can subscribe again.
        _isSubscribed = false;
    }
    View::Hide();
}

void RankingView::OnSortedCharsListUpdate() {
    UpdateItems();
}

void RankingView::UpdateItems() {
    const LevelController* level = LevelController::Instance();
    if (!level) return;
    const std::vector<Ref<Character>>& chars = level->AliveChars();
    // With two characters alive this is 2: rows 0 and 1 are filled and any further rows are
    // switched off.
    const int shown = std::min(static_cast<int>(chars.size()), TopRowCount);
    for (int b = 0; b < static_cast<int>(_items.size()); ++b) {
        RankingItem* row = _items[static_cast<size_t>(b)].Get();
        if (!row) continue;
        const Character* character = b < shown ? chars[static_cast<size_t>(b)].Get() : nullptr;
        row->GetSceneObject().SetActive(character != nullptr);
        if (character)
            row->UpdateIt(b, character->CharacterName(), Mathf::TruncToInt(character->CurrentFatAmount()),
                          character->UIColor(), character->IsPlayer());
    }
    RankingItem* playerRow = _playerItem.Get();
    if (!playerRow) return;
    const int p = level->GetPlayerIndexInCharsList();
    // The test is against the number of rows, so with three of them a player at index 2 hides the
    // extra row, while one at index 3 gets it as "#4". A negative index also ends here and never
    // reaches the lookup below.
    if (p < static_cast<int>(_items.size())) {
        playerRow->GetSceneObject().SetActive(false);
        return;
    }
    const Character* player = chars[static_cast<size_t>(p)].Get();
    playerRow->GetSceneObject().SetActive(true);
    playerRow->UpdateIt(p, player->CharacterName(), Mathf::TruncToInt(player->CurrentFatAmount()),
                        player->UIColor(), true);
}

REGISTER_COMPONENT(RankingView);

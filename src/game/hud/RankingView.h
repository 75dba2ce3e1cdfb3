#pragma once
#include <vector>

#include "game/hud/View.h"

class RankingItem;

// The live ranking: the three fattest living characters, plus a row for the player whenever the
// player is not among them.
class RankingView final : public View {
public:
    static void Describe(TypeBuilder<RankingView>& type);

    // Rows shown at most from the top of the ranking.
    static constexpr int TopRowCount = 3;

    void Show() override;
    void Hide() override;
    void UpdateItems();

private:
    void OnSortedCharsListUpdate();

    bool _autoUpdate = true;
    std::vector<Ref<RankingItem>> _items;
    Ref<RankingItem> _playerItem;
    bool _isSubscribed = false;
};

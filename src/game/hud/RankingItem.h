#pragma once
#include <string_view>

#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Image;
class Text;

// One row of the live ranking: rank, name and fat, in the player's colours when it is the
// player's row.
class RankingItem final : public Component {
public:
    static void Describe(TypeBuilder<RankingItem>& type);

    // `index` is 0-based; the row shows it as #index+1.
    void UpdateIt(int index, std::string_view charName, int fat, Rgba color, bool isPlayer);

private:
    Rgba _color_NormalBG;
    Rgba _color_PlayerBG;
    Rgba _color_NormalRank;
    Rgba _color_PlayerRank;
    float _nameNormalFontSize = 24.0f;
    float _namePlayerFontSize = 24.0f;
    Ref<Image> _imgBG;
    Ref<Text> _txtRank;
    Ref<Text> _txtName;
    Ref<Text> _txtFat;
};

/*
 * Fills one ranking row from values its caller passes in; it keeps no character and looks nothing
 * up. UpdateIt sets text, colour, weight and size together on each call.
 */
#include "game/hud/RankingItem.h"

#include "game/hud/ShortText.h"
#include "platform/Image.h"
#include "platform/Registry.h"
#include "platform/Text.h"

void RankingItem::Describe(TypeBuilder<RankingItem>& type) {
    type.Field("_color_NormalBG", &RankingItem::_color_NormalBG)
        .Field("_color_PlayerBG", &RankingItem::_color_PlayerBG)
        .Field("_color_NormalRank", &RankingItem::_color_NormalRank)
        .Field("_color_PlayerRank", &RankingItem::_color_PlayerRank)
        .Field("_nameNormalFontSize", &RankingItem::_nameNormalFontSize)
        .Field("_namePlayerFontSize", &RankingItem::_namePlayerFontSize)
        .Field("_imgBG", &RankingItem::_imgBG)
        .Required()
        .Field("_txtRank", &RankingItem::_txtRank)
        .Required()
        .Field("_txtName", &RankingItem::_txtName)
        .Required()
        .Field("_txtFat", &RankingItem::_txtFat)
        .Required()
        .TakesNoSteps();
}

// Rows are rewritten on every re-sort, many times a frame: the texts are composed in place so
// that a steady ranking allocates nothing.
void RankingItem::UpdateIt(int index, std::string_view charName, int fat, Rgba color, bool isPlayer) {
    // Index 0 gives "#1". The view points into the temporary ShortText, which lives until the end
    // of this statement, so it must not be kept beyond the call.
    _txtRank->SetText(ShortText().Add("#").Add(index + 1).View());
    _txtName->SetText(charName);
    _txtFat->SetText(ShortText().Add(fat).Add("kg").View());
    _txtName->SetColor(color);
    _txtFat->SetColor(color);
    _txtName->SetBold(isPlayer);
    // Both cases are written each time because a row may show the player in one update and another
    // character in the next.
    _txtName->SetFontSize(isPlayer ? _namePlayerFontSize : _nameNormalFontSize);
    _imgBG->SetColor(isPlayer ? _color_PlayerBG : _color_NormalBG);
    _txtRank->SetColor(isPlayer ? _color_PlayerRank : _color_NormalRank);
}

REGISTER_COMPONENT(RankingItem);

/*
 * Copies one of three prepared texts into one of three fields, one small method per pairing. Each
 * method takes no arguments and is registered by name, and all of them go through Put. In a
 * method's name the first number picks the field and the last the text: OneIsThree writes
 * rankingText3 into rankingField1.
 */
#include "game/hud/RankingList.h"

#include "platform/Registry.h"
#include "platform/Text.h"

REGISTER_COMPONENT(RankingList);

void RankingList::Describe(TypeBuilder<RankingList>& type) {
    type.TakesNoSteps()
        .Field("rankingField1", &RankingList::rankingField1)
        .Field("rankingField2", &RankingList::rankingField2)
        .Field("rankingField3", &RankingList::rankingField3)
        .Field("rankingText1", &RankingList::rankingText1)
        .Field("rankingText2", &RankingList::rankingText2)
        .Field("rankingText3", &RankingList::rankingText3)
        .Method("OneIsOne", &RankingList::OneIsOne)
        .Method("OneIsTwo", &RankingList::OneIsTwo)
        .Method("OneIsThree", &RankingList::OneIsThree)
        .Method("TwoIsOne", &RankingList::TwoIsOne)
        .Method("TwoIsTwo", &RankingList::TwoIsTwo)
        .Method("ThreeIsTwo", &RankingList::ThreeIsTwo)
        .Method("ThreeIsThree", &RankingList::ThreeIsThree);
}

void RankingList::Put(const Ref<Text>& field, const std::string& text) {
    // A field left unset is skipped, so a list may use fewer than three.
    if (field) field->SetText(text);
}

void RankingList::OneIsOne() {
    Put(rankingField1, rankingText1);
}
void RankingList::OneIsTwo() {
    Put(rankingField1, rankingText2);
}
void RankingList::OneIsThree() {
    Put(rankingField1, rankingText3);
}
void RankingList::TwoIsOne() {
    Put(rankingField2, rankingText1);
}
void RankingList::TwoIsTwo() {
    Put(rankingField2, rankingText2);
}
void RankingList::ThreeIsTwo() {
    Put(rankingField3, rankingText2);
}
void RankingList::ThreeIsThree() {
    Put(rankingField3, rankingText3);
}

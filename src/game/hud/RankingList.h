#pragma once
#include <string>

#include "platform/RegistryFwd.h"

class Text;

// Three text fields that scene wiring (buttons, animation events) switches between three
// prepared texts.
class RankingList final : public Component {
public:
    static void Describe(TypeBuilder<RankingList>& type);

    void OneIsOne();
    void OneIsTwo();
    void OneIsThree();
    void TwoIsOne();
    void TwoIsTwo();
    void ThreeIsTwo();
    void ThreeIsThree();

    Ref<Text> rankingField1;
    Ref<Text> rankingField2;
    Ref<Text> rankingField3;
    std::string rankingText1;
    std::string rankingText2;
    std::string rankingText3;

private:
    static void Put(const Ref<Text>& field, const std::string& text);
};

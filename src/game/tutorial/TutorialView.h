#pragma once
#include <vector>

#include "game/hud/View.h"

class Button;
class TutorialUIItem;

// The tutorial's hint panels and the start button that ends it.
class TutorialView final : public View {
public:
    static void Describe(TypeBuilder<TutorialView>& type);

    // Shows the item at `itemIndex` and hides every other one, in list order.
    void ShowItem(int itemIndex);
    void HideAll();
    Button* BtnStart() const { return _btnStart.Get(); }

private:
    std::vector<Ref<TutorialUIItem>> _items;
    Ref<Button> _btnStart;
};

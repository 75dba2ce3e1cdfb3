/*
 * Keeps the tutorial's hint panels exclusive: showing one hides the others, and a panel's place in
 * the list is the index callers pass.
 */
#include "game/tutorial/TutorialView.h"

#include "game/tutorial/TutorialUIItem.h"
#include "platform/Button.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(TutorialView);

void TutorialView::Describe(TypeBuilder<TutorialView>& type) {
    type.Base<View>().Field("_items", &TutorialView::_items).Field("_btnStart", &TutorialView::_btnStart);
}

void TutorialView::ShowItem(int itemIndex) {
    // An index outside the list, such as -1, matches no entry, so every panel is hidden.
    for (size_t i = 0; i < _items.size(); ++i) {
        TutorialUIItem* item = _items[i].Get();
        if (!item) continue;  // a destroyed item is skipped
        if (static_cast<int>(i) == itemIndex)
            item->Show();
        else
            item->Hide();
    }
}

void TutorialView::HideAll() {
    for (const Ref<TutorialUIItem>& item : _items)
        if (item) item->Hide();
}

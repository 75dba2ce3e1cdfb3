/*
 * Registers the hint panel component, which describes no fields beyond View's.
 */
#include "game/tutorial/TutorialUIItem.h"

#include "platform/Registry.h"

REGISTER_COMPONENT(TutorialUIItem);

void TutorialUIItem::Describe(TypeBuilder<TutorialUIItem>& type) {
    type.Base<View>();
}

/*
 * Registers the Text component and describes its own fields after the shared graphic ones, with
 * fontSize ranged 0 to 1000.
 */
#include "platform/Text.h"

#include "platform/Registry.h"

REGISTER_COMPONENT(Text);

void Text::Describe(TypeBuilder<Text>& type) {
    type.TakesNoSteps();
    DescribeGraphic(type);
    type.Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Range(0, 1000)
        .Field("bold", &Text::_bold)
        .Field("alignment", &Text::_alignment)
        .Field("material", &Text::_material);
}

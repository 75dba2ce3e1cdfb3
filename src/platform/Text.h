#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"
#include "platform/Graphic.h"
#include "platform/Rendering.h"

enum class TextAlignment { Left, Center, Right };

// A line of text drawn in its rectangle (or, off any canvas, in the world at its object). Unlike
// images, texts let presses through unless made a raycast target: labels sit over buttons and
// over the joystick area.
class Text final : public Graphic {
public:
    Text() : Graphic(false) {}
    static void Describe(TypeBuilder<Text>& type);

    const std::string& GetText() const { return _text; }
    // Reuses the text's storage: rewriting a text of the same length or shorter allocates nothing.
    void SetText(std::string_view text) { _text.assign(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    TextAlignment Alignment() const { return _alignment; }
    // The material the text is drawn with (an outline, a glow); none draws it plain.
    const MaterialPtr& GetMaterial() const { return _material; }
    void SetMaterial(MaterialPtr material) { _material = std::move(material); }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

private:
    std::string _text;
    float _fontSize = 24.0f;
    bool _bold = false;
    TextAlignment _alignment = TextAlignment::Center;
    MaterialPtr _material;
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::Left, "Left"},
        {TextAlignment::Center, "Center"},
        {TextAlignment::Right, "Right"},
    };
};

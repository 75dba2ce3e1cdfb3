#pragma once
#include <memory>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"
#include "platform/Graphic.h"
#include "platform/Picture.h"

// How a partly filled image is cut: from the left, from the bottom, or clockwise from the top.
enum class ImageFillMethod { Horizontal, Vertical, Radial };

// A picture (or a plain colour when it has none) stretched over the rectangle, shown up to its
// fill amount. Hit tests use the whole rectangle, whatever the fill.
class Image final : public Graphic {
public:
    Image() : Graphic(true) {}
    static void Describe(TypeBuilder<Image>& type);

    const std::shared_ptr<Picture>& GetPicture() const { return _picture; }
    void SetPicture(std::shared_ptr<Picture> picture) { _picture = std::move(picture); }
    // The registered picture of that name; none when there is no such picture.
    void SetPicture(std::string_view name);

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    ImageFillMethod FillMethod() const { return _fillMethod; }
    void SetFillMethod(ImageFillMethod method) { _fillMethod = method; }

private:
    std::shared_ptr<Picture> _picture;
    float _fillAmount = 1.0f;
    ImageFillMethod _fillMethod = ImageFillMethod::Horizontal;
};

template <>
struct EnumNames<ImageFillMethod> {
    static constexpr std::pair<ImageFillMethod, const char*> values[] = {
        {ImageFillMethod::Horizontal, "Horizontal"},
        {ImageFillMethod::Vertical, "Vertical"},
        {ImageFillMethod::Radial, "Radial"},
    };
};

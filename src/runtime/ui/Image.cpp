/*
 * Exposes an image's picture and fill to data files, and keeps fill amounts set from code between
 * 0 and 1.
 */
#include "platform/Image.h"

#include <cmath>

#include "platform/Assets.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(Image);

void Image::Describe(TypeBuilder<Image>& type) {
    type.TakesNoSteps();
    DescribeGraphic(type);
    type.Field("picture", &Image::_picture)
        .Field("fillAmount", &Image::_fillAmount)
        .Range(0, 1)
        .Field("fillMethod", &Image::_fillMethod);
}

void Image::SetPicture(std::string_view name) {
    _picture = Assets::Get<Picture>(name);
}

void Image::SetFillAmount(float amount) {
    // NaN is caught first, since it fails every ordering comparison a clamp relies on. It becomes
    // 0, while 1.5 becomes 1.
    _fillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

#pragma once
#include <memory>
#include <string>

#include "platform/Picture.h"
#include "platform/RegistryFwd.h"

// One hat of the progression, in earning order on the skin manager.
class HatInfo final : public Component {
public:
    static void Describe(TypeBuilder<HatInfo>& type);

    std::string HatName;
    std::shared_ptr<Picture> Sprite_BG;  // silhouette behind the progress fill
    std::shared_ptr<Picture> Sprite_FG;  // the full picture used as the fill
    std::string Description;
    bool IsSpecialHat = false;  // earned with the slower special step
};

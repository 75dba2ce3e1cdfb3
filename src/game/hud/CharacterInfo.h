#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Character;
class Image;
class SkinnedMeshRenderer;
class Text;

// A world-space info plate over a character: its name, a live reading of its belly's size and
// tinted plate images, held at the same tilt as the name text. It goes when the character it
// stands under dies, as the character's label does.
class CharacterInfo final : public Component {
public:
    static void Describe(TypeBuilder<CharacterInfo>& type);

    void SetName(bool isPlayer);

    Ref<Text> nameText;
    Ref<Text> fatAmount;
    Ref<SkinnedMeshRenderer> fatReference;
    Rgba labelColor = Rgba::White();
    // Every image below the object, gathered at creation.
    std::vector<Ref<Image>> fatLabels;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    Ref<Character> _character;  // the one it stands under, if any
};

#pragma once
#include <utility>

#include "platform/EnumNames.h"
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Character;
class Image;
class IndicatorUI;
class Text;

// A character's floating label: its fat as a whole number, coloured by how it compares with the
// player, faded with the character's distance from the view, and for the player the sugar-rush
// gauge and the tutorial hints.
class CharacterUI final : public Component {
public:
    static void Describe(TypeBuilder<CharacterUI>& type);

    // How far beyond the view (in view sizes) a character still gets a fully opaque label.
    static constexpr float ViewPointValToFullyShowIndicator = 0.7f;
    // Upper bound of the near box, and the threshold of the far state.
    static constexpr float ViewPointValToFullyHideIndicator = 1.7f;
    // Width of the fading band.
    static constexpr float ViewPointValDif = 1.000001f;
    static constexpr float MinAlpha = 0.2f;

    enum class DistToPlayerState { None = 0, Near = 1, Middle = 2, Far = 3 };

    void Init(Character* character, Rgba characterColor, bool shouldShowSugarRushBar);
    void SetShouldShowSugarRushBar(bool shouldShowIt) { _shouldShowSugarRushBar = shouldShowIt; }
    void SetIsSugarRushTutorialVisible(bool isVisible);
    void SetIsRamTutorialVisible(bool isVisible);

    // Moves the shown hints from their places on the label as little as keeps them inside the box
    // (in the label's parent's space): sideways, and under the label where there is no room above.
    void KeepHintsInside(Vec2 lo, Vec2 hi);

    Character* BoundCharacter() const;
    bool ShowsSugarRushBar() const { return _shouldShowSugarRushBar; }
    bool IsInitialised() const { return _isInited; }
    DistToPlayerState DistanceState() const { return _distToPlayerState; }
    float CurrentUIAlpha() const { return _CurrentUIAlpha; }
    // The state and alpha of the fade for a character at view coordinates (vx, vy).
    static DistToPlayerState StateAt(Vec2 view, float& alpha);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnCurrentFatChange(Character* character, float curFat);
    void OnSugarRushFatChange(Character* character, float curFat);
    void OnPlayerFatChange(Character* character, float curFat);
    void OnPlayerDie(Character* character);
    void UpdateFatText(float fat);
    void ApplyColor();
    Rgba ChooseColor() const;
    void LeavePlayer();
    static void SetShown(const Ref<SceneObject>& object, bool shown);
    void KeepHintInside(const Ref<SceneObject>& hint, Vec3 rest, Vec2 lo, Vec2 hi);

    Ref<IndicatorUI> _indicatorUi;
    Ref<Text> _txtFat;
    Ref<SceneObject> _sugarRushRoot;
    Ref<SceneObject> _sugarRushTutorialObj;
    Ref<SceneObject> _ramTutorialObj;
    Ref<Image> _imgSugarRushBar;
    Ref<Image> _imgTextBG;
    Ref<Image> _imgArrow;
    Rgba _playerColor = Rgba::White();
    Rgba _fatterEnemyColor = Rgba::White();
    Rgba _slimmerEnemyColor = Rgba::White();
    Rgba _equalEnemyColor = Rgba::White();
    bool _showTextBG = false;
    bool _changeColorAlphaByDistToPlayer = true;
    bool _isInited = false;
    bool _shouldShowSugarRushBar = false;
    Ref<Character> _character;
    bool _isPlayer = false;
    DistToPlayerState _distToPlayerState = DistToPlayerState::None;
    float _CurrentUIAlpha = 1.0f;
    Ref<Character> _player;  // the player whose events this opponent's label follows, while alive
    bool _isPlayerDead = false;
    // Where the template puts the two hints on the label.
    Vec3 _sugarRushHintRest;
    Vec3 _ramHintRest;
};

template <>
struct EnumNames<CharacterUI::DistToPlayerState> {
    using S = CharacterUI::DistToPlayerState;
    static constexpr std::pair<S, const char*> values[] = {
        {S::None, "None"},
        {S::Near, "Near"},
        {S::Middle, "Middle"},
        {S::Far, "Far"},
    };
};

/*
 * Turns one contact between two characters into pushes, fat loss, dropped food and player
 * feedback. Resolve drives it: it reads both fats, lets the near-tie rule adjust local copies, and
 * takes a signed difference in which positive favours the handler. That difference picks an
 * outcome row and scales the push. Both sides are pushed in every case, but damage, food and sound
 * follow only when the row names a winner.
 */
#include "game/characters/RamRules.h"

#include <algorithm>
#include <cmath>

#include "game/characters/Character.h"
#include "game/food/LevelFoodManager.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Transform.h"

// Who is thrown how far, for how long, and who loses fat: the first row that applies.
struct RamRules::Outcome {
    enum class Winner { None, Handler, Other };
    // Forces are unsigned factors. Resolve multiplies them by the fat coefficient and gives the
    // two sides opposite directions.
    float selfForce, selfTime;
    const char* selfTrigger;
    float otherForce, otherTime;
    const char* otherTrigger;
    Winner winner;
    // Selects the sugar rush formula in Damage instead of the stepped one.
    bool rushDamage;
};

// Rows are tested in order. A lone sugar rush beats any weight, and the last flag is set only when
// the rusher is not the heavier one: a rushing handler of 40 against 60 has dif -20 and deals rush
// damage, while 60 against 40 deals normal damage.
RamRules::Outcome RamRules::Choose(float dif, bool rushS, bool rushO) {
    using C = Character;
    using W = Outcome::Winner;
    if (rushS && rushO)
        return {C::PushBothSugarRushForce,
                C::PushBothSugarRushTime,
                "",
                C::PushBothSugarRushForce,
                C::PushBothSugarRushTime,
                "",
                W::None,
                false};
    if (!rushS && !rushO && std::fabs(dif) <= C::AlmostZero)
        return {C::PushBackForce, C::PushMaxTime, C::AnimParam_GetPushed,
                C::PushBackForce, C::PushMaxTime, C::AnimParam_GetPushed,
                W::None,          false};
    if (rushS && !rushO)
        return {C::PushBackForce, C::PushBackTime,        "",         C::PushForce,
                C::PushMaxTime,   C::AnimParam_GetPushed, W::Handler, !(dif > 0)};
    if (!rushS && !rushO && dif > C::AlmostZero)
        return {C::PushBackForce, C::PushBackTime,        C::AnimParam_Push, C::PushForce,
                C::PushMaxTime,   C::AnimParam_GetPushed, W::Handler,        false};
    if (rushO && !rushS)
        return {C::PushForce, C::PushMaxTime, C::AnimParam_GetPushed, C::PushBackForce, C::PushBackTime, "",
                W::Other,     !(dif < 0)};
    // Only one case is left here: nobody is in sugar rush and the other is heavier by more than
    // AlmostZero.
    return {C::PushForce,
            C::PushMaxTime,
            C::AnimParam_GetPushed,
            C::PushBackForce,
            C::PushBackTime,
            C::AnimParam_Push,
            W::Other,
            false};
}

// The square root flattens large gaps: four times the fat difference only doubles the push, up to
// PushMaxForce. The absolute value is needed because the difference is negative when the other
// side is heavier.
float RamRules::EnhancedCoefForPush(float fatDif) {
    return std::min(std::sqrt(std::fabs(fatDif * Character::PushFatDifCoef)), Character::PushMaxForce);
}

// A player thinner by less than a tenth wins as if 1 kg heavier, whichever side handles the ram.
void RamRules::ApplyPlayerNearTieAdvantage(const Character& s, const Character& o, float& fS, float& fO) {
    if (s.IsPlayer() == o.IsPlayer()) return;
    const Character& p = s.IsPlayer() ? s : o;
    const Character& q = s.IsPlayer() ? o : s;
    if (p.IsSugarRushActive() || q.IsSugarRushActive()) return;
    const float pFat = p.CurrentFatAmount(), qFat = q.CurrentFatAmount();
    // Example: a player of 95 against 100 has a gap of 5 and a ratio of 0.05, so 6 is added and it
    // counts as 101. Only the caller's copies change, not the characters' fat.
    if (!(pFat < qFat) || !((qFat - pFat) / qFat < Character::PlayerFatDifBenefitRatio)) return;
    (s.IsPlayer() ? fS : fO) += (qFat - pFat) + 1.0f;
}

// The handler's tuning sets the damage, whichever of the two loses.
float RamRules::Damage(const Character& handler, float fatDif, bool byRush) {
    const float d = std::fabs(fatDif);
    // Normal damage counts whole steps of the difference: if the step were 5, a gap of 12 would
    // count as 10. Rush damage grows evenly with the gap. Either way PushMinDamage is the floor.
    const float damage =
        byRush ? handler.ThinnerButInSugarRushBaseDamage + d * handler.ThinnerButInSugarRushDamageFatDifCoef
               : handler.NormalPushBaseDamage + handler.NormalPushDamageFatDifCoef *
                                                    Character::NormalPushDamageFatStep *
                                                    std::trunc(d / Character::NormalPushDamageFatStep);
    return std::max(damage, handler.PushMinDamage);
}

// The player hears and feels its own side of the ram, whichever character handled it.
void RamRules::PlayFeedback(const Character& s, const Character& o, bool handlerWon) {
    if (!s.IsPlayer() && !o.IsPlayer()) return;
    Audio::Play("boing");
    // True when the player won from either side: as a handler that won, or as the other when the
    // handler lost.
    if (s.IsPlayer() == handlerWon) {
        Audio::Play("hit");
        Haptics::Pulse(HapticKind::LightImpact);
    } else {
        Audio::Play("thud");
        Haptics::Pulse(HapticKind::Selection);
    }
}

void RamRules::Resolve(Character& handler, Character& other, Vec3 normal) {
    const Vec3 n{normal.x, 0.0f, normal.z};  // rams push along the ground; not renormalised

    float fS = handler.CurrentFatAmount(), fO = other.CurrentFatAmount();
    ApplyPlayerNearTieAdvantage(handler, other, fS, fO);
    const float dif = fS - fO;
    const float e = EnhancedCoefForPush(dif);
    const Outcome ram = Choose(dif, handler.IsSugarRushActive(), other.IsSugarRushActive());

    const Vec3 selfImpulse = n * (ram.selfForce * e);
    const Vec3 otherImpulse = n * (-ram.otherForce * e);
    handler.BellyPush(selfImpulse, ram.selfTime, ram.selfTrigger);
    other.BellyPush(otherImpulse, ram.otherTime, ram.otherTrigger);
    // Marked before the draw returns below, so a ram without a winner counts as handled too.
    other.SetCharCollisionIsHandled(&handler);
    if (ram.winner == Outcome::Winner::None) return;

    const bool handlerWon = ram.winner == Outcome::Winner::Handler;
    Character& loser = handlerWon ? other : handler;
    const float damage = Damage(handler, dif, ram.rushDamage);
    // Uses the loser's real fat, not the adjusted copy, and must be read before RemoveFat lowers
    // it. The caps limit only the food; the full damage is still removed.
    const float dropped = std::min({Character::DroppedFoodDamageShare * damage, loser.CurrentFatAmount(),
                                    static_cast<float>(Character::MaxFoodToCreateOnDie)});
    // Food knocked out in a ram with a tutorial character is edible before the level starts.
    const bool tutorialFood = handler.IsTutorialCharacter() || other.IsTutorialCharacter();
    if (LevelFoodManager* food = LevelFoodManager::Instance())
        food->CreateDroppedFoodsForDamage(loser.GetTransform().Position(),
                                          handlerWon ? otherImpulse : selfImpulse, dropped, tutorialFood);
    loser.RemoveFat(damage);
    PlayFeedback(handler, other, handlerWon);
}

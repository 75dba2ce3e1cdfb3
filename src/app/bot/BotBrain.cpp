/*
 * Turns one look at the characters and the food into a heading on the floor. ChooseHeading sorts
 * the living others into dangers and prey with Beats and IsPrey, picks one goal (near prey, then
 * food, then far prey) and adds Flee's push away from the dangers. The hunted and left-alone
 * rivals carry over from call to call, and their limits count calls, not seconds, so how long a
 * hunt lasts depends on how often the caller looks.
 */
#include "app/bot/BotBrain.h"

#include <algorithm>
#include <limits>

#include "game/characters/Character.h"
#include "platform/Transform.h"

namespace {

Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}
Vec3 PositionOf(const Character& c) {
    return Flat(c.GetSceneObject().GetTransform().Position());
}
// A character's body is 1.4 across at scale 1 and grows with its scale.
constexpr float BodyReachPerScale = 0.7f;
// Reads the x scale alone, so it fits bodies scaled evenly; scale 2 gives a reach of 1.4.
float ReachOf(const Character& c) {
    return BodyReachPerScale * c.GetSceneObject().GetTransform().LocalScale().x;
}

}  // namespace

bool BotBrain::Beats(const Character& other, const Character& me) {
    if (other.IsSugarRushActive() != me.IsSugarRushActive()) return other.IsSugarRushActive();
    if (other.IsSugarRushActive()) return true;  // both rushing: an even shove, best avoided
    const float mine = me.CurrentFatAmount();
    const float theirs = other.CurrentFatAmount();
    // The gap is measured as a share of the heavier rival's fat. Were the ratio 0.1, a player of
    // 95 against 100 gives 0.05 and is not beaten.
    if (me.IsPlayer() && theirs > mine)
        return (theirs - mine) / theirs >= Character::PlayerFatDifBenefitRatio;
    return theirs >= mine;
}

bool BotBrain::IsPrey(const Character& other, const Character& me) {
    if (me.IsSugarRushActive()) return !other.IsSugarRushActive();
    if (other.IsSugarRushActive()) return false;
    // The player wins rams against rivals up to a tenth heavier; a margin keeps it from betting on
    // a rival that is eating meanwhile.
    const float edge = me.IsPlayer() ? 1.0f / (1.0f - Character::PlayerFatDifBenefitRatio) : 1.0f;
    // Were the ratio 0.1, a player of 50 would hunt rivals below about 53.9, while Beats makes
    // heavier ones dangers from about 55.6; those between are neither.
    return other.CurrentFatAmount() < me.CurrentFatAmount() * edge * PreyMargin;
}

bool BotBrain::IsNear(Vec3 point, const std::vector<Danger>& dangers, float radius) {
    for (const Danger& d : dangers)
        if (Vec3::Distance(d.position, point) - d.reach < radius) return true;
    return false;
}

Vec3 BotBrain::Flee(Vec3 me, float myReach, const std::vector<Danger>& dangers) const {
    Vec3 away;
    for (const Danger& d : dangers) {
        const Vec3 offset = me - d.position;
        // Overlapping bodies would give a negative gap; clamping it caps one danger's push at 1. A
        // gap of 1.5 pushes with 0.75, and from 6 on there is none.
        const float gap = std::max(0.0f, offset.Length() - myReach - d.reach);
        if (gap < DangerRadius) away += offset.Normalized() * ((DangerRadius - gap) / DangerRadius);
    }
    return away;
}

bool BotBrain::HuntGoesOn(const Character* prey, float distance) {
    if (prey != _hunted) {
        _hunted = prey;
        _huntClosest = distance;
        _huntLooks = 0;
        return true;
    }
    // Measured against the closest distance so far, not the last look, so slow gains add up: from
    // 8.0, looks at 7.8 and 7.6 don't count yet, but 7.4 does.
    if (distance < _huntClosest - HuntProgress) {
        _huntClosest = distance;
        _huntLooks = 0;
        return true;
    }
    if (++_huntLooks < HuntPatienceLooks) return true;
    _leftAlone = prey;
    _leftAloneLooks = LeaveAloneLooks;
    _hunted = nullptr;
    return false;
}

Vec3 BotBrain::ChooseHeading(const Character& me, const std::vector<Character*>& others,
                             const std::vector<FoodSpot>& food) {
    const Vec3 here = PositionOf(me);
    const float myReach = ReachOf(me);
    std::vector<Danger>& dangers = _dangers;
    dangers.clear();
    const Character* prey = nullptr;
    const Character* farPrey = nullptr;
    // Starting at HuntRadius makes it the cut-off: a rival 9 m away or more can only become
    // farPrey.
    float preyDistance = HuntRadius;
    float farPreyDistance = std::numeric_limits<float>::max();
    // Counted down before the rivals are judged, so on the look that reaches zero the rival can be
    // hunted again.
    if (_leftAloneLooks > 0 && --_leftAloneLooks == 0) _leftAlone = nullptr;
    for (const Character* other : others) {
        if (other == &me || other->IsDead()) continue;
        const Vec3 there = PositionOf(*other);
        const float distance = Vec3::Distance(here, there);
        if (Beats(*other, me)) {
            dangers.push_back({there, ReachOf(*other)});
        } else if (other != _leftAlone && IsPrey(*other, me)) {
            if (distance < preyDistance) {
                prey = other;
                preyDistance = distance;
            }
            if (distance < farPreyDistance) {
                farPrey = other;
                farPreyDistance = distance;
            }
        }
    }
    // Giving up here falls through to the food search in the same look.
    if (prey && !HuntGoesOn(prey, preyDistance)) prey = nullptr;
    Vec3 goal;
    if (prey) {
        goal = (PositionOf(*prey) - here).Normalized();
    } else {
        float best = 0.0f;
        for (const FoodSpot& spot : food) {
            const Vec3 at = Flat(spot.position);
            if (IsNear(at, dangers, FoodDangerRadius)) continue;
            // The added 1 keeps the score finite on top of the food. Value 3 at 4 m scores 0.6 and
            // beats value 1 at 1 m with 0.5.
            const float score = spot.value / (Vec3::Distance(here, at) + 1.0f);
            if (score > best) {
                best = score;
                goal = (at - here).Normalized();
            }
        }
    }
    // Nothing to eat nearby: go after the nearest rival it can beat, wherever it is.
    if (goal.SqrLength() == 0.0f && farPrey && farPrey != _leftAlone && HuntGoesOn(farPrey, farPreyDistance))
        goal = (PositionOf(*farPrey) - here).Normalized();
    else if (!prey)
        _hunted = nullptr;
    // One danger straight ahead at a gap of 3 pushes with 0.5, doubled to 1, which just cancels a
    // unit goal; any nearer and the bot turns back.
    const Vec3 flee = Flee(here, myReach, dangers);
    // Running away matters more than any meal; a hunt that leads into danger is dropped.
    const Vec3 heading = goal + flee * 2.0f;
    return heading.Normalized();
}

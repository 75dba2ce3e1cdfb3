#pragma once
#include <vector>

#include "platform/Math.h"

class Character;

// Where the autoplay bot wants its character to go, judged from what a player sees: the other
// characters (their fat and sugar rush) and the food. Heavier characters and rushing ones are
// avoided, clearly lighter ones are rammed, and the rest of the time it eats, preferring food that
// is near and away from danger.
class BotBrain {
public:
    struct FoodSpot {
        Vec3 position;
        float value = 1.0f;  // super food counts for more
    };

    // Distances in metres on the floor, between the bodies' edges: a giant is fled from as early
    // as a rival of the bot's own size.
    static constexpr float DangerRadius = 6.0f;
    static constexpr float HuntRadius = 9.0f;
    // A rival is rammed when it would lose by this margin (a fraction of what we could still beat).
    static constexpr float PreyMargin = 0.97f;
    // Food that lies this close to a danger is not worth the risk.
    static constexpr float FoodDangerRadius = 3.0f;
    // A hunt that gets no closer by this much within this many looks (a wall between, say) is
    // given up, and that rival left alone for a while.
    static constexpr float HuntProgress = 0.5f;
    static constexpr int HuntPatienceLooks = 15;
    static constexpr int LeaveAloneLooks = 30;

    // The unit heading on the floor (x, z; y = 0), or zero when there is nothing to do.
    Vec3 ChooseHeading(const Character& me, const std::vector<Character*>& others,
                       const std::vector<FoodSpot>& food);

    // Whether `other` would win a ram against `me` (the player's near-tie advantage counted).
    static bool Beats(const Character& other, const Character& me);
    // Whether `me` would clearly win against `other`.
    static bool IsPrey(const Character& other, const Character& me);

private:
    struct Danger {
        Vec3 position;
        float reach;  // from its centre to its body's edge
    };
    Vec3 Flee(Vec3 me, float myReach, const std::vector<Danger>& dangers) const;
    static bool IsNear(Vec3 point, const std::vector<Danger>& dangers, float radius);

    // Whether `prey` (hunted at `distance`) is getting any nearer; false once the hunt is given up.
    bool HuntGoesOn(const Character* prey, float distance);

    std::vector<Danger> _dangers;  // reused: one look allocates nothing once warm
    // The rival hunted, compared by identity only (never read: it may be gone).
    const Character* _hunted = nullptr;
    float _huntClosest = 0.0f;
    int _huntLooks = 0;
    const Character* _leftAlone = nullptr;
    int _leftAloneLooks = 0;
};

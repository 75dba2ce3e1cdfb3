#pragma once
#include "platform/Math.h"

class Character;

// How a ram between two characters resolves: who is thrown how far and for how long, who loses
// fat, how much of it spills out as food, and what the player hears and feels. A ram is resolved
// once per contact, from the side of the character that heard of it first (the handler).
class RamRules {
public:
    RamRules() = delete;

    // `normal` is the contact's normal as the handler sees it.
    static void Resolve(Character& handler, Character& other, Vec3 normal);

private:
    struct Outcome;
    static Outcome Choose(float dif, bool rushS, bool rushO);
    static float EnhancedCoefForPush(float fatDif);
    static void ApplyPlayerNearTieAdvantage(const Character& s, const Character& o, float& fS, float& fO);
    static float Damage(const Character& handler, float fatDif, bool byRush);
    static void PlayFeedback(const Character& s, const Character& o, bool handlerWon);
};

#pragma once
#include "game/characters/Character.h"

// A computer-controlled opponent. So far only its start: the level controller starts every living
// opponent when the level starts.
class AICharacter : public Character {
public:
    static void Describe(TypeBuilder<AICharacter>& type);

    void StartAI();
    bool IsAIStarted() const { return _isAIStarted; }

private:
    bool _isAIStarted = false;
};

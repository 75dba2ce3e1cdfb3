/*
 * Rolls random chances and keeps one process-wide flag that tests can set.
 */
#include "game/foundation/GeneralFuncs.h"

namespace {
bool editorOrWindows = false;
}

bool GeneralFuncs::CheckChange(float chance) {
    // Certain outcomes return without a draw, so they leave the random sequence untouched.
    if (chance <= 0.0f) return false;
    if (chance >= 1.0f) return true;
    return Random::Range(0.0f, 1.0f) < chance;
}

bool GeneralFuncs::CheckHalfChance() {
    return Random::Range(0.0f, 1.0f) < 0.5f;
}

bool GeneralFuncs::IsItEditorOrWindows() {
    return editorOrWindows;
}

void GeneralFuncs::SetEditorOrWindowsForTests(bool value) {
    editorOrWindows = value;
}

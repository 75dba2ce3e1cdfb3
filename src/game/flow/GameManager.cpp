#include "game/flow/GameManager.h"

#include <algorithm>
#include <string>

#include "game/flow/LevelLoadInfo.h"
#include "game/foundation/IOController.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/Scenes.h"

void GameManager::Describe(TypeBuilder<GameManager>& type) {
    type.Field("_tutorialLevelIndex", &GameManager::_tutorialLevelIndex)
        .Field("_normalLevelIndex", &GameManager::_normalLevelIndex)
        .Field("_shouldLoadCustomLevel", &GameManager::_shouldLoadCustomLevel)
        .Field("_customLevelIndex", &GameManager::_customLevelIndex)
        .Field("_levelLoadInfo_Tutorial", &GameManager::_levelLoadInfo_Tutorial)
        .Field("_levelLoadInfos", &GameManager::_levelLoadInfos)
        .Field("_groundMaterials", &GameManager::_groundMaterials)
        .Field("_wallMaterials", &GameManager::_wallMaterials)
        .Validate(&GameManager::CheckLevelRecords);
}

// The arenas index the material lists without checks, so every normal level's record must fit
// them; and normal levels need at least one record. (The tutorial's record dresses nothing.)
void GameManager::CheckLevelRecords(const GameManager& manager, ValidationReport& report) {
    if (manager._levelLoadInfos.empty()) {
        report.Error("_levelLoadInfos", "needs at least one level record for the normal levels");
        return;
    }
    const auto fits = [](int index, size_t count) {
        return index >= 0 && static_cast<size_t>(index) < count;
    };
    for (size_t i = 0; i < manager._levelLoadInfos.size(); ++i) {
        const LevelLoadInfo* record = manager._levelLoadInfos[i].Get();
        if (!record) {
            report.Error("_levelLoadInfos", "entry " + std::to_string(i) + " names no level record");
            continue;
        }
        const std::string name =
            "level record " + std::to_string(i) + " ('" + record->GetSceneObject().Name() + "')";
        if (!fits(record->GroundMaterialIndex, manager._groundMaterials.size()))
            report.Error("_groundMaterials",
                         name + ": GroundMaterialIndex " + std::to_string(record->GroundMaterialIndex) +
                             " is outside the " + std::to_string(manager._groundMaterials.size()) +
                             " ground materials");
        if (!fits(record->WallsMaterialIndex, manager._wallMaterials.size()))
            report.Error("_wallMaterials",
                         name + ": WallsMaterialIndex " + std::to_string(record->WallsMaterialIndex) +
                             " is outside the " + std::to_string(manager._wallMaterials.size()) +
                             " wall materials");
    }
}

// ---- steps ---------------------------------------------------------------------------------------

void GameManager::OnCreate() {
    IO_LoadIsTutorialDone();
    IO_LoadCurrentLevelLogicalIndex();
}

void GameManager::OnFirstFrame() {
    SceneManager::SceneLoaded().Subscribe(this, &GameManager::OnSceneLoad);
    SceneManager::SceneUnloaded().Subscribe(this, &GameManager::OnSceneUnloaded);
    _isSubscribed = true;
    // The first scene follows the logical index, not the tutorial flag: a player who passed the
    // tutorial part but never won the tutorial level plays that level again.
    int first = _tutorialLevelIndex;
    if (_shouldLoadCustomLevel)
        first = _customLevelIndex;
    else if (_currentLevelLogicalIndex != 0)
        first = _normalLevelIndex;
    LoadLevel(first);
}

void GameManager::OnDestroy() {
    if (!_isSubscribed) return;
    SceneManager::SceneLoaded().Unsubscribe(this, &GameManager::OnSceneLoad);
    SceneManager::SceneUnloaded().Unsubscribe(this, &GameManager::OnSceneUnloaded);
}

// ---- level requests ------------------------------------------------------------------------------

// A request that comes while the old scene is still going (a second press of a result button) is
// dropped: acting on it would load the next scene twice or skip a level.
void GameManager::LoadNextLevel() {
    if (IsUnloadPending()) return;
    ++_currentLevelLogicalIndex;
    IO_SaveCurrentLevelLogicalIndex();
    LoadLevel(_normalLevelIndex);
}

void GameManager::RestartCurrentLevel() {
    if (!_isAnyLevelLoaded || IsUnloadPending()) return;
    LoadLevel(_currentSceneIndex);
}

void GameManager::SetTutorialIsDone() {
    _isTutorialDone = true;
    IO_SaveIsTutorialDone();
}

void GameManager::LoadLevel(int levelIndex) {
    if (IsUnloadPending()) return;
    if (!_isAnyLevelLoaded) {
        LoadLevelSceneNow(levelIndex);
        return;
    }
    _levelToLoadAfterCurrentSceneUnload = levelIndex;
    UnloadCurrentLevelScene();
}

// The record is chosen before the scene loads, so every object of the new scene can read it at
// its creation.
void GameManager::LoadLevelSceneNow(int levelIndex) {
    if (!ChooseLevelRecord()) return;
    _isAnyLevelLoaded = true;
    _currentSceneIndex = levelIndex;
    SceneManager::LoadSceneAdditive(levelIndex);
}

// Levels past the designed list cycle through its materials and keep the last designed
// difficulty. The designed records themselves are never changed.
bool GameManager::ChooseLevelRecord() {
    const int level = _currentLevelLogicalIndex;
    if (level == 0) {
        _curLevelLoadInfo = _levelLoadInfo_Tutorial ? _levelLoadInfo_Tutorial->Record() : LevelRecord{};
        return true;
    }
    const int count = static_cast<int>(_levelLoadInfos.size());
    if (count == 0) {
        Log::Error("GameManager: no level records to choose level " + std::to_string(level) + " from");
        return false;
    }
    const LevelLoadInfo* chosen = _levelLoadInfos[static_cast<size_t>((level - 1) % count)].Get();
    _curLevelLoadInfo = chosen ? chosen->Record() : LevelRecord{};
    if (level - 1 >= count) {
        const LevelLoadInfo* last = _levelLoadInfos.back().Get();
        _curLevelLoadInfo.LevelDifficulty = last ? last->LevelDifficulty : LevelRecord{}.LevelDifficulty;
    }
    return true;
}

void GameManager::UnloadCurrentLevelScene() {
    if (!_isAnyLevelLoaded) return;
    _isAnyLevelLoaded = false;
    _unloadingSceneIndex = _currentSceneIndex;
    SceneManager::UnloadSceneAsync(_currentSceneIndex);
}

// ---- scene notifications -------------------------------------------------------------------------

void GameManager::OnSceneLoad(Scene* scene, SceneLoadMode) {
    SceneManager::SetActiveScene(scene);
}

// Only the unload this manager asked for moves the level flow on.
void GameManager::OnSceneUnloaded(Scene* scene) {
    if (!scene || !IsUnloadPending() || scene->Index() != _unloadingSceneIndex) return;
    _unloadingSceneIndex = NoScene;
    _currentSceneIndex = NoScene;
    const int next = _levelToLoadAfterCurrentSceneUnload;
    _levelToLoadAfterCurrentSceneUnload = NoScene;
    if (next >= 0) LoadLevelSceneNow(next);
}

// ---- persistence ---------------------------------------------------------------------------------

void GameManager::IO_LoadIsTutorialDone() {
    _isTutorialDone = IOController::LoadBool(IOKey_IsTutorialDone, false);
}

void GameManager::IO_SaveIsTutorialDone() {
    IOController::SaveBool(IOKey_IsTutorialDone, _isTutorialDone);
}

// A negative stored index (a damaged store) plays from the tutorial rather than indexing before
// the record list.
void GameManager::IO_LoadCurrentLevelLogicalIndex() {
    _currentLevelLogicalIndex = std::max(IOController::LoadInt(IOKey_CurLevelLogicalIndex, 0), 0);
}

void GameManager::IO_SaveCurrentLevelLogicalIndex() {
    IOController::SaveInt(IOKey_CurLevelLogicalIndex, _currentLevelLogicalIndex);
}

REGISTER_COMPONENT(GameManager);

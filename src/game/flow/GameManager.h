#pragma once
#include <memory>
#include <vector>

#include "game/flow/LevelRecord.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

class LevelLoadInfo;
class Material;
class Scene;
enum class SceneLoadMode;

// Decides which level is played and swaps level scenes in and out beside the persistent main
// scene. Levels count by a logical index that only grows (0 = the tutorial); all normal levels
// share one scene and differ by their record.
class GameManager final : public Component, public Singleton<GameManager> {
public:
    static void Describe(TypeBuilder<GameManager>& type);

    static constexpr const char* IOKey_IsTutorialDone = "IsTutorialDone";
    static constexpr const char* IOKey_CurLevelLogicalIndex = "CurrentLevelLogicalIndex";
    static constexpr int NoScene = -1;

    bool IsTutorialDone() const { return _isTutorialDone; }
    // The record of the level scene loaded last (a copy: levels past the designed list carry the
    // last designed difficulty). Before any level it is the default record.
    const LevelRecord& CurLevelLoadInfo() const { return _curLevelLoadInfo; }
    const std::vector<std::shared_ptr<Material>>& GroundMaterials() const { return _groundMaterials; }
    const std::vector<std::shared_ptr<Material>>& WallMaterials() const { return _wallMaterials; }
    int CurrentLevelLogicalIndex() const { return _currentLevelLogicalIndex; }
    bool ShouldLoadCustomLevel() const { return _shouldLoadCustomLevel; }
    // A level scene is loaded (or loading) and not being unloaded.
    bool IsAnyLevelLoaded() const { return _isAnyLevelLoaded; }
    // Scene index of the loaded level scene, NoScene when none.
    int CurrentSceneIndex() const { return _currentSceneIndex; }
    // An unload has been asked for and its notification has not come yet.
    bool IsUnloadPending() const { return _unloadingSceneIndex != NoScene; }

    // Advance to the next logical level and load it (the win screen's way on).
    void LoadNextLevel();
    // Reload the current level scene with the same logical index (the retry button).
    void RestartCurrentLevel();
    // The player passed the tutorial part.
    void SetTutorialIsDone();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    static void CheckLevelRecords(const GameManager& manager, ValidationReport& report);
    void LoadLevel(int levelIndex);
    void LoadLevelSceneNow(int levelIndex);
    bool ChooseLevelRecord();
    void UnloadCurrentLevelScene();
    void IO_LoadIsTutorialDone();
    void IO_SaveIsTutorialDone();
    void IO_LoadCurrentLevelLogicalIndex();
    void IO_SaveCurrentLevelLogicalIndex();
    void OnSceneLoad(Scene* scene, SceneLoadMode sceneMode);
    void OnSceneUnloaded(Scene* scene);

    int _tutorialLevelIndex = 1;
    int _normalLevelIndex = 2;
    bool _shouldLoadCustomLevel = false;
    int _customLevelIndex = 1;
    Ref<LevelLoadInfo> _levelLoadInfo_Tutorial;
    std::vector<Ref<LevelLoadInfo>> _levelLoadInfos;
    std::vector<std::shared_ptr<Material>> _groundMaterials;
    std::vector<std::shared_ptr<Material>> _wallMaterials;
    LevelRecord _curLevelLoadInfo;
    bool _isTutorialDone = false;
    bool _isAnyLevelLoaded = false;
    int _levelToLoadAfterCurrentSceneUnload = NoScene;
    int _currentSceneIndex = NoScene;
    int _currentLevelLogicalIndex = 0;
    int _unloadingSceneIndex = NoScene;
    bool _isSubscribed = false;
};

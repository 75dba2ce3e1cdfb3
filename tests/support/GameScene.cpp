/*
 * Loads YAML text into the fixture's own host. The constructor and destructor reset settings held
 * outside the fixture, so one test's choice does not carry over to the next.
 */
#include "support/GameScene.h"

#include <string>
#include <vector>

#include "game/characters/CharacterThemeProvider.h"
#include "game/foundation/GeneralFuncs.h"
#include "platform/Navigation.h"
#include "platform/World.h"

GameSceneTest::GameSceneTest() {
    CharacterThemeProvider::RestoreDeclaredOrderForTests();
}

GameSceneTest::~GameSceneTest() {
    GeneralFuncs::SetEditorOrWindowsForTests(false);
}

void GameSceneTest::Build(std::string_view yaml) {
    std::vector<LoadError> errors;
    ObjectWorld& world = host.World();
    world.BeginBatch();
    const bool ok = loader.BuildSceneFromText(yaml, "test.yaml", *world.DefaultScene(), errors);
    world.EndBatch();
    // As a level scene's load does: the navigation mesh is baked before any first frame.
    NavMesh::Bake();
    // Checked only after EndBatch, because a failed ASSERT returns at once and would leave the
    // batch open.
    ASSERT_TRUE(ok) << ListErrors(errors);
}

void GameSceneTest::AddTemplate(std::string_view yaml) {
    std::vector<LoadError> errors;
    ASSERT_TRUE(loader.LoadTemplateFromText(yaml, "template.yaml", errors)) << ListErrors(errors);
}

#pragma once
// Builds small level scenes for game tests from YAML text through the real data loader, so every
// test also shows that its components load from data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "support/SceneTexts.h"

class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest();
    ~GameSceneTest() override;

    // Builds `yaml` (a scene file) into the default scene and bakes the navigation mesh from its
    // marks; fails the test on any load error.
    void Build(std::string_view yaml);
    // Registers a template from YAML text (a template file).
    void AddTemplate(std::string_view yaml);

    template <class T>
    T* Find(std::string_view objectName) {
        for (T* c : FindObjectsOfType<T>(true))
            if (c->GetSceneObject().Name() == objectName) return c;
        return nullptr;
    }

    Host host{HostOptions::Headless()};
    DataLoader loader{BR_DATA_DIR};
};

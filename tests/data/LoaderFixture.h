#pragma once
// A headless host with a data loader, and helpers to write data folders for the file-based paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "LoaderTestTypes.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "support/TempDir.h"

class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() { CreationLog().clear(); }

    // A live scene of the list, built by the loader from `yaml` the way a level load builds it.
    Scene* LoadScene(std::string_view yaml, int index = 2, std::string name = "Level") {
        host.Scenes().Register(index, name, [this, text = std::string(yaml)](Scene& scene) {
            built = loader.BuildSceneFromText(text, "data/scenes/Level.yaml", scene, errors);
        });
        host.Scenes().LoadAdditive(index);
        return host.Scenes().Loaded(index);
    }

    bool Template(std::string_view yaml, std::string file = "data/templates/Test.yaml") {
        return loader.LoadTemplateFromText(yaml, std::move(file), errors);
    }

    static void Write(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    LogCapture log;  // keeps the expected errors off the console; tests read it
    Host host{HostOptions::Headless()};
    TempDir dir;
    DataLoader loader{dir / "data"};
    std::vector<LoadError> errors;
    bool built = false;
};

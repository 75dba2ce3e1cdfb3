#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/LoadError.h"

class DataLibrary;
class Scene;
class SceneList;

// Reads the designers' data folder: data/assets/*.yaml (named assets), data/templates/*.yaml (one
// template each) and data/scenes/*.yaml (one scene each). A file is checked completely before
// anything of it is kept, every problem is reported (and logged), and a file with any problem
// builds nothing. Each call answers true when it found no problem.
class DataLoader {
public:
    explicit DataLoader(std::filesystem::path dataDir);
    ~DataLoader();
    DataLoader(const DataLoader&) = delete;
    DataLoader& operator=(const DataLoader&) = delete;

    // Assets first, then templates (in any order among themselves: they are built on first use).
    bool LoadAssetsAndTemplates(std::vector<LoadError>& errors);
    // One scene list entry per scene file, by its index, that builds the file when the scene
    // loads. A build that fails logs its problems, leaves the scene empty and is noted in
    // FailedScenes().
    bool RegisterScenes(SceneList& list, std::vector<LoadError>& errors);
    // The names of the registered scenes whose build has failed so far, in the order they failed.
    const std::vector<std::string>& FailedScenes() const { return *_failedScenes; }
    bool BuildScene(const std::filesystem::path& file, Scene& into, std::vector<LoadError>& errors);

    bool BuildSceneFromText(std::string_view yaml, std::string fileName, Scene& into,
                            std::vector<LoadError>& errors);
    bool LoadTemplateFromText(std::string_view yaml, std::string fileName, std::vector<LoadError>& errors);
    bool LoadAssetsFromText(std::string_view yaml, std::string fileName, std::vector<LoadError>& errors);

    // How errors name a file: "data/scenes/Main.yaml" for files in the data folder.
    std::string DisplayName(const std::filesystem::path& file) const;

private:
    std::vector<std::filesystem::path> FilesIn(std::string_view folder) const;
    bool RegisterScene(SceneList& list, const std::filesystem::path& file, std::vector<int>& indices,
                       std::vector<std::string>& owners, std::vector<LoadError>& errors);

    std::filesystem::path _dataDir;
    std::unique_ptr<DataLibrary> _library;
    // Shared with the scene list's builders, which may outlive this loader.
    std::shared_ptr<std::vector<std::string>> _failedScenes = std::make_shared<std::vector<std::string>>();
};

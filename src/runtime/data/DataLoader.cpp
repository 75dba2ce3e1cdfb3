/*
 * Finds the data files, parses them and hands them on: assets and templates to the library, scenes
 * to a FileBuilder. Assets and templates are built before the loading call returns, while a
 * registered scene keeps its parsed tree and is built each time the scene loads. Public calls that
 * load or register compare the size of the error list before and after, so the caller may pass a
 * list that already holds errors. Scenes refer to templates and assets by name, so those have to
 * be loaded before a scene that uses them is built.
 */
#include "runtime/data/DataLoader.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scenes.h"
#include "runtime/core/SceneList.h"
#include "runtime/data/DataContext.h"
#include "runtime/data/DataLibrary.h"
#include "runtime/data/FileBuilder.h"
#include "runtime/data/ParsedFile.h"

namespace fs = std::filesystem;

DataLoader::DataLoader(fs::path dataDir)
    : _dataDir(std::move(dataDir)), _library(std::make_unique<DataLibrary>()) {}

DataLoader::~DataLoader() = default;

std::string DataLoader::DisplayName(const fs::path& file) const {
    fs::path dir = _dataDir.lexically_normal();
    // A path such as "game/data/" ends in an empty file name; dropping it makes "data" the last
    // part, which is put in front below.
    if (!dir.has_filename()) dir = dir.parent_path();
    const fs::path relative = file.lexically_normal().lexically_relative(dir);
    // A file outside the data folder keeps its path as given. Inside "game/data", the file
    // "game/data/scenes/Main.yaml" becomes "data/scenes/Main.yaml".
    if (relative.empty() || *relative.begin() == "..") return file.generic_string();
    return (dir.filename() / relative).generic_string();
}

std::vector<fs::path> DataLoader::FilesIn(std::string_view folder) const {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception. Subfolders are not searched.
    for (const fs::directory_entry& entry : fs::directory_iterator(_dataDir / folder, error)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".yaml" || path.extension() == ".yml"))
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());  // the same order on every machine
    return files;
}

bool DataLoader::LoadAssetsAndTemplates(std::vector<LoadError>& errors) {
    const size_t before = errors.size();
    if (!fs::is_directory(_dataDir)) {
        ReportLoadError(errors,
                        {_dataDir.generic_string(), 0, 0, "", "", "", "there is no data folder here"});
        return false;
    }
    for (const fs::path& file : FilesIn("assets"))
        if (auto parsed = ParsedFile::Read(file, DisplayName(file), errors))
            _library->AddAssetFile(std::move(parsed), errors);
    for (const fs::path& file : FilesIn("templates"))
        if (auto parsed = ParsedFile::Read(file, DisplayName(file), errors))
            _library->AddTemplateFile(std::move(parsed), errors);
    // The result can be ignored: a failure shows in the error list, which also holds parse errors
    // the library never saw.
    _library->BuildPending(errors);
    return errors.size() == before;
}

bool DataLoader::RegisterScenes(SceneList& list, std::vector<LoadError>& errors) {
    const size_t before = errors.size();
    const std::vector<fs::path> files = FilesIn("scenes");
    // Having no scenes is a problem, whereas empty asset or template folders are accepted.
    if (files.empty())
        ReportLoadError(errors, {DisplayName(_dataDir / "scenes"), 0, 0, "", "", "", "no scene files here"});
    // Parallel lists: owners[i] is the file that took indices[i]. They live for this call, so
    // duplicates are found among the files of one folder scan.
    std::vector<int> indices;
    std::vector<std::string> owners;
    for (const fs::path& file : files) RegisterScene(list, file, indices, owners, errors);
    return errors.size() == before;
}

// Reads the file's name and index now; its objects are built when the scene loads.
bool DataLoader::RegisterScene(SceneList& list, const fs::path& file, std::vector<int>& indices,
                               std::vector<std::string>& owners, std::vector<LoadError>& errors) {
    // Shared, because the builder registered below keeps the tree alive after this function
    // returns.
    std::shared_ptr<const ParsedFile> parsed = ParsedFile::Read(file, DisplayName(file), errors);
    if (!parsed) return false;
    DataContext context(*parsed, *_library, errors);
    const DataNode& root = parsed->Root();
    const DataNode* name = root.IsMap() ? root.Find("scene") : nullptr;
    const DataNode* index = root.IsMap() ? root.Find("index") : nullptr;
    if (!name || !name->IsScalar() || name->scalar.empty() || !index) {
        context.Error(name ? *name : root, "a scene file starts with 'scene: Name' and 'index: N'");
        return false;
    }
    int value = 0;
    if (!FileBuilder::ReadSceneIndex(*index, context, value)) return false;
    const auto taken = std::find(indices.begin(), indices.end(), value);
    if (taken != indices.end()) {
        context.Error(*index, "duplicate scene index " + std::to_string(value) + ": " +
                                  owners[static_cast<size_t>(taken - indices.begin())] + " has it already");
        return false;
    }
    // Reached after the checks above, so a rejected file doesn't claim its index.
    indices.push_back(value);
    owners.push_back(parsed->Name());
    // Parsed once, here: levels load again and again, each time from the same tree.
    list.Register(value, name->scalar, [parsed, failed = _failedScenes](Scene& scene) {
        std::vector<LoadError> problems;
        // A new library for every load starts the object count at zero, so reloading a level
        // doesn't use up the bound. It has nothing pending: templates and assets come from the
        // stores filled earlier.
        DataLibrary library;
        FileBuilder(*parsed, library, problems).BuildScene(scene);
        if (problems.empty()) return;
        Log::Error("scene '" + scene.Name() + "' was left empty: its file has " +
                   std::to_string(problems.size()) + " problem(s)");
        // Added once per failed load, so a scene that fails twice is listed twice.
        failed->push_back(scene.Name());
    });
    return true;
}

bool DataLoader::BuildScene(const fs::path& file, Scene& into, std::vector<LoadError>& errors) {
    const size_t before = errors.size();
    if (const auto parsed = ParsedFile::Read(file, DisplayName(file), errors))
        FileBuilder(*parsed, *_library, errors).BuildScene(into);
    return errors.size() == before;
}

bool DataLoader::BuildSceneFromText(std::string_view yaml, std::string fileName, Scene& into,
                                    std::vector<LoadError>& errors) {
    const size_t before = errors.size();
    if (const auto parsed = ParsedFile::Parse(yaml, std::move(fileName), errors))
        FileBuilder(*parsed, *_library, errors).BuildScene(into);
    return errors.size() == before;
}

bool DataLoader::LoadTemplateFromText(std::string_view yaml, std::string fileName,
                                      std::vector<LoadError>& errors) {
    const size_t before = errors.size();
    if (auto parsed = ParsedFile::Parse(yaml, std::move(fileName), errors))
        _library->AddTemplateFile(std::move(parsed), errors);
    // Builds at once and empties the pending lists, so a later call may declare the same template
    // name again without being reported as a duplicate.
    _library->BuildPending(errors);
    return errors.size() == before;
}

bool DataLoader::LoadAssetsFromText(std::string_view yaml, std::string fileName,
                                    std::vector<LoadError>& errors) {
    const size_t before = errors.size();
    if (auto parsed = ParsedFile::Parse(yaml, std::move(fileName), errors))
        _library->AddAssetFile(std::move(parsed), errors);
    // Assets may refer to others in the same text in any order, since building starts after the
    // whole list has been noted.
    _library->BuildPending(errors);
    return errors.size() == before;
}

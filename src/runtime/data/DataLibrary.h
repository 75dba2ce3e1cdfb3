#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/LoadError.h"

class ParsedFile;
class SceneObject;
struct DataNode;

// Templates and assets declared by data files. Files are noted first and built on demand: the
// first lookup of a template or asset that is still pending builds it then, so files may refer to
// each other in any order (a template that would contain itself is reported). Anything not
// pending comes from the template store and the asset table.
class DataLibrary {
public:
    DataLibrary();
    ~DataLibrary();
    DataLibrary(const DataLibrary&) = delete;
    DataLibrary& operator=(const DataLibrary&) = delete;

    // Reads the file's declarations; problems with them are reported and the entries dropped.
    void AddTemplateFile(std::unique_ptr<ParsedFile> file, std::vector<LoadError>& errors);
    void AddAssetFile(std::unique_ptr<ParsedFile> file, std::vector<LoadError>& errors);
    // Builds every asset still pending, then every template; false when any of them failed.
    bool BuildPending(std::vector<LoadError>& errors);

    // A template root for a reference: one being built counts (a template may point at itself).
    SceneObject* TemplateForReference(std::string_view name, std::vector<LoadError>& errors);
    // A template root to copy; null with the reason in `why`.
    SceneObject* TemplateForInstance(std::string_view name, std::vector<LoadError>& errors, std::string& why);
    std::shared_ptr<void> Asset(std::string_view kind, std::string_view name, std::vector<LoadError>& errors);

    // Templates copied into templates can multiply: thirty levels of two copies each are a billion
    // objects. One load (this library's life) builds at most this many, far above a real level.
    static constexpr size_t MaxObjects = 50'000;
    // Counts `count` more objects about to be built for a copy of `templateName` (empty for plain
    // objects). False past the bound, with the reason (naming the chain of templates) in `why`.
    bool ReserveObjects(size_t count, std::string_view templateName, std::string& why);

private:
    enum class State { Pending, Building, Built, Failed };
    struct PendingTemplate {
        std::string name;
        const ParsedFile* file;
        State state = State::Pending;
    };
    struct PendingAsset {
        std::string kind;
        std::string name;
        const ParsedFile* file;
        const DataNode* entry;
        State state = State::Pending;
    };

    PendingTemplate* FindPendingTemplate(std::string_view name);
    PendingAsset* FindPendingAsset(std::string_view kind, std::string_view name);
    void Build(PendingTemplate& pending, std::vector<LoadError>& errors);
    void Build(PendingAsset& pending, std::vector<LoadError>& errors);
    void AddAssetEntry(const ParsedFile& file, const DataNode& entry, std::vector<LoadError>& errors);

    std::vector<std::unique_ptr<ParsedFile>> _files;
    std::vector<PendingTemplate> _templates;
    std::vector<PendingAsset> _assets;
    std::set<std::string, std::less<>> _failedTemplates;
    bool _anyFailed = false;
    std::vector<std::string> _buildChain;  // the templates being built, outermost first
    size_t _objectsBuilt = 0;
};

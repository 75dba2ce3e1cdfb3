#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "runtime/data/LoadError.h"

class DataLibrary;
class ParsedFile;

// What field readers see while one file is built: where errors go, how object paths resolve, and
// where templates and assets come from. The builder moves the "place" (object, component, field)
// along as it goes, so every error names it without the readers knowing.
class DataContext final : public LoadContext {
public:
    DataContext(const ParsedFile& file, DataLibrary& library, std::vector<LoadError>& errors);

    // Scene files: paths start with a root object's name and errors name objects below `scene`.
    void StartScene(std::string sceneName);
    // Template files: the file has one root, which "/" names.
    void StartTemplate();
    void AddRoot(SceneObject& root) { _roots.push_back(&root); }
    const std::vector<SceneObject*>& Roots() const { return _roots; }

    void SetPlace(SceneObject* holder, std::string component = {}, std::string field = {});
    // For problems found before the object exists.
    void SetPlace(std::string objectPath, std::string component = {}, std::string field = {});
    // Assets: the key under which a bad value sits is the field of the error.
    void SetFieldFromKey(bool on) { _fieldFromKey = on; }
    std::string PathOf(const SceneObject& object) const;
    // The path that an object named `name` will have under `parent` (null for a root).
    std::string PathFor(const Transform* parent, std::string_view name) const;

    size_t ErrorCount() const { return _errorCount; }
    std::vector<LoadError>& Errors() { return _errors; }
    DataLibrary& Library() { return _library; }
    const ParsedFile& File() const { return _file; }

    // The object at `path` below `from`; "" and "." are `from` itself.
    static SceneObject* Below(SceneObject& from, std::string_view path);

    void Error(const DataNode& at, std::string message) override;
    // At the key that `value` is written under (or at `value` when it has none); the key is the
    // error's field unless a field is set.
    void ErrorAtKey(const DataNode& value, std::string message) override;
    SceneObject* ResolveObject(std::string_view path) override;
    SceneObject* FindTemplate(std::string_view name) override;
    std::shared_ptr<void> FindAsset(std::string_view kind, std::string_view name) override;

private:
    void Report(int line, int column, std::string field, std::string message);

    const ParsedFile& _file;
    DataLibrary& _library;
    std::vector<LoadError>& _errors;
    size_t _errorCount = 0;
    std::string _scenePrefix;
    bool _templateFile = false;
    std::vector<SceneObject*> _roots;

    SceneObject* _holder = nullptr;
    std::string _objectPath;
    std::string _component;
    std::string _field;
    bool _fieldFromKey = false;
};

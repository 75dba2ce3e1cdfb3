/*
 * Carries the state that field readers share while one file is built: the current place, the roots
 * and the scene prefix. The builder calls StartScene or StartTemplate, adds roots and moves the
 * place along; readers then report errors or resolve paths against that state. Errors go to a list
 * shared with other contexts, while the count belongs to this context. Templates and assets are
 * looked up in the library, which may build them on the spot.
 */
#include "runtime/data/DataContext.h"

#include "platform/Transform.h"
#include "runtime/data/DataLibrary.h"
#include "runtime/data/ParsedFile.h"

DataContext::DataContext(const ParsedFile& file, DataLibrary& library, std::vector<LoadError>& errors)
    : _file(file), _library(library), _errors(errors) {}

void DataContext::StartScene(std::string sceneName) {
    _scenePrefix = std::move(sceneName);
    _templateFile = false;
}

void DataContext::StartTemplate() {
    _scenePrefix.clear();
    _templateFile = true;
}

void DataContext::SetPlace(SceneObject* holder, std::string component, std::string field) {
    _holder = holder;
    // The path is taken now, so a later rename doesn't show in errors until the place is set
    // again.
    _objectPath = holder ? PathOf(*holder) : std::string();
    _component = std::move(component);
    _field = std::move(field);
}

void DataContext::SetPlace(std::string objectPath, std::string component, std::string field) {
    // Without a holder, "." and "./" paths resolve to null.
    _holder = nullptr;
    _objectPath = std::move(objectPath);
    _component = std::move(component);
    _field = std::move(field);
}

std::string DataContext::PathOf(const SceneObject& object) const {
    // Object "Door" in scene "Main" gives "Main/Door"; in a template file the prefix is empty and
    // the path stands alone.
    return _scenePrefix.empty() ? object.Path() : _scenePrefix + "/" + object.Path();
}

std::string DataContext::PathFor(const Transform* parent, std::string_view name) const {
    if (parent) return PathOf(parent->GetSceneObject()) + "/" + std::string(name);
    return _scenePrefix.empty() ? std::string(name) : _scenePrefix + "/" + std::string(name);
}

void DataContext::Report(int line, int column, std::string field, std::string message) {
    // Lets a caller tell errors of this context from others in the shared list.
    ++_errorCount;
    ReportLoadError(
        _errors, {_file.Name(), line, column, _objectPath, _component, std::move(field), std::move(message)});
}

void DataContext::Error(const DataNode& at, std::string message) {
    std::string field = _field;
    // A field set by SetPlace wins over the key.
    if (field.empty() && _fieldFromKey)
        if (const ParsedFile::Key* key = _file.KeyOf(at)) field = key->name;
    Report(at.line, at.column, std::move(field), std::move(message));
}

void DataContext::ErrorAtKey(const DataNode& value, std::string message) {
    const ParsedFile::Key* key = _file.KeyOf(value);
    std::string field = _field.empty() && key ? key->name : _field;
    Report(key ? key->line : value.line, key ? key->column : value.column, std::move(field),
           std::move(message));
}

SceneObject* DataContext::Below(SceneObject& from, std::string_view path) {
    while (path.starts_with("./")) path.remove_prefix(2);
    if (path.empty() || path == ".") return &from;
    Transform* found = from.GetTransform().Find(path);
    return found ? &found->GetSceneObject() : nullptr;
}

SceneObject* DataContext::ResolveObject(std::string_view path) {
    if (path == "." || path.starts_with("./")) return _holder ? Below(*_holder, path) : nullptr;
    if (_templateFile && path.starts_with("/")) {
        if (_roots.empty()) return nullptr;
        // "/" alone leaves an empty path, which is the root itself.
        return Below(*_roots.front(), path.substr(1));
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (first.empty()) return nullptr;
    // For "Level/Door/Handle" the root must be named "Level" and "Door/Handle" is searched below
    // it. The first living root of that name decides: when the rest isn't found there, later roots
    // of the same name are not tried.
    for (SceneObject* root : _roots) {
        if (root->IsDestroyed() || root->Name() != first) continue;
        return slash == std::string_view::npos ? root : Below(*root, path.substr(slash + 1));
    }
    return nullptr;
}

SceneObject* DataContext::FindTemplate(std::string_view name) {
    return _library.TemplateForReference(name, _errors);
}

std::shared_ptr<void> DataContext::FindAsset(std::string_view kind, std::string_view name) {
    return _library.Asset(kind, name, _errors);
}

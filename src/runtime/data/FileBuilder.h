#pragma once
#include <string>
#include <vector>

#include "runtime/data/DataContext.h"
#include "runtime/data/LoadError.h"

class DataLibrary;
class ParsedFile;
class Scene;
class SceneObject;

// Builds one scene or template file whole, or nothing: the file is built where no step runs and
// no lookup looks (a hidden staging scene, or the template store), checked completely, and only
// then handed over.
class FileBuilder {
public:
    FileBuilder(const ParsedFile& file, DataLibrary& library, std::vector<LoadError>& errors);

    // On success the roots move into `into` inside one batch, so the creation steps of the whole
    // scene run once every object of it exists.
    bool BuildScene(Scene& into);
    // The template named `name` in the template store, or null (and no template of that name).
    SceneObject* BuildTemplate(const std::string& name);

    // A scene's number in the scene list: an integer from 0.
    static bool ReadSceneIndex(const DataNode& node, LoadContext& context, int& out);

private:
    bool Failed() const;
    void Discard();

    const ParsedFile& _file;
    DataContext _context;
};

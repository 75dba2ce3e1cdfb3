/*
 * Turns one parsed scene or template file into live objects and hands them over only when the file
 * has produced no error. Both build methods create an ObjectTreeBuilder on the shared `_context`,
 * run its passes in a fixed order and then ask Failed(). The context collects the errors and the
 * root objects, and Discard() works from that list of roots, so an object missing from it would
 * not be cleaned up. Most problems are noted and the build goes on, so one load can report several
 * mistakes.
 */
#include "runtime/data/FileBuilder.h"

#include "platform/Assets.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "runtime/core/ObjectWorld.h"
#include "runtime/data/DataLibrary.h"
#include "runtime/data/KnownKeys.h"
#include "runtime/data/ObjectTreeBuilder.h"
#include "runtime/data/ParsedFile.h"

namespace {
// New root objects go to `scene` while it lives; popped on the way out, exceptions included.
class BuildTarget {
public:
    BuildTarget(ObjectWorld& world, Scene* scene) : _world(world) { _world.PushBuildTarget(scene); }
    ~BuildTarget() { _world.PopBuildTarget(); }
    // A copy would pop the build target a second time.
    BuildTarget(const BuildTarget&) = delete;
    BuildTarget& operator=(const BuildTarget&) = delete;

private:
    ObjectWorld& _world;
};
// One hidden, lifeless scene per world holds whatever is being built; builds never share it for
// long, since each one empties it (by adopting or discarding) before it returns.
Scene* StagingScene(ObjectWorld& world) {
    constexpr int StagingIndex = -3;
    // Index and name must both match, so a scene that shares just one of them is not mistaken for
    // the staging scene.
    for (const auto& scene : world.Scenes())
        if (scene->Index() == StagingIndex && scene->Name() == "Loading") return scene.get();
    return world.NewScene(StagingIndex, "Loading", /*live=*/false);
}
}  // namespace

// The file is kept by reference and has to outlive the builder.
FileBuilder::FileBuilder(const ParsedFile& file, DataLibrary& library, std::vector<LoadError>& errors)
    : _file(file), _context(file, library, errors) {}

bool FileBuilder::ReadSceneIndex(const DataNode& node, LoadContext& context, int& out) {
    FieldInfo field;
    field.name = "index";
    field.min = 0.0;
    return FieldCodec<int>::Load(out, node, context, field);
}

// The file's own count is needed as well: a key written twice is found while parsing and does not
// stop it, so such a file still arrives here and has to be refused.
bool FileBuilder::Failed() const {
    return _context.ErrorCount() > 0 || _file.ProblemCount() > 0;
}

// The objects were never created, so they go without any destruction step.
void FileBuilder::Discard() {
    for (SceneObject* root : _context.Roots())
        if (!root->IsDestroyed()) ObjectWorld::Current().DestroyNow(*root);
}

bool FileBuilder::BuildScene(Scene& into) {
    const DataNode& root = _file.Root();
    if (!root.IsMap()) {
        _context.Error(root, "a scene file is a map with 'scene', 'index' and 'objects'");
        return false;
    }
    KnownKeys::Check(root, "at the top of the file", {"scene", "index", "objects"}, _context);
    // The target scene's name serves as a fallback when the file gives none or gives a bad one.
    std::string sceneName = into.Name();
    if (const DataNode* name = root.Find("scene")) {
        if (name->IsScalar() && !name->scalar.empty())
            sceneName = name->scalar;
        else
            _context.Error(*name, "expected the scene's name, got " + name->Describe());
    }
    // The number is read so that a bad one is reported; the value itself is dropped here.
    if (const DataNode* index = root.Find("index")) {
        int value = 0;
        ReadSceneIndex(*index, _context, value);
    }
    ObjectWorld& world = ObjectWorld::Current();
    Scene* staging = StagingScene(world);
    _context.StartScene(sceneName);
    ObjectTreeBuilder tree(_context);
    try {
        // The target is popped at the end of the try block, before the roots are discarded or
        // adopted below.
        const BuildTarget target(world, staging);
        // A scene without 'objects' is valid and ends up empty.
        if (const DataNode* objects = root.Find("objects")) tree.BuildList(*objects, nullptr);
        tree.SetFields();
        tree.CheckRequired();
    } catch (...) {
        // Without this the half-built roots would stay in the staging scene, which the next build
        // uses again.
        Discard();
        throw;
    }
    if (Failed()) {
        Discard();
        return false;
    }
    world.BeginBatch();
    for (SceneObject* object : _context.Roots()) world.Adopt(*object, &into);
    world.EndBatch();
    return true;
}

SceneObject* FileBuilder::BuildTemplate(const std::string& name) {
    const DataNode& root = _file.Root();
    KnownKeys::Check(root, "at the top of the file", {"template", "object"}, _context);
    const DataNode* entry = root.Find("object");
    _context.SetPlace(name);
    if (!entry || !entry->IsMap()) {
        _context.Error(entry ? *entry : root, "a template file has one 'object' entry (a map)");
        return nullptr;
    }
    // A missing name is fine, a different one is not: in the file of template 'Door', 'name: Gate'
    // is an error. The build carries on regardless, so the rest of the entry is checked before
    // Failed() refuses it.
    if (const DataNode* rootName = entry->Find("name");
        rootName && !(rootName->IsScalar() && rootName->scalar == name)) {
        _context.SetPlace(name, "", "name");
        _context.Error(*rootName, "a template's root object takes the template's name '" + name + "'");
    }
    _context.StartTemplate();
    ObjectWorld& world = ObjectWorld::Current();
    ObjectTreeBuilder tree(_context);
    SceneObject* templateRoot = nullptr;
    try {
        if (entry->Find("template")) {
            // A variant: a copy of another template, with its own placement and overrides.
            if (SceneObject* old = Templates::Find(name)) world.DestroyNow(*old);
            const BuildTarget target(world, world.TemplateStore());
            templateRoot = tree.BuildEntry(*entry, nullptr);
            // BuildEntry leaves a copy under its original's name when the entry has no 'name', so
            // the variant's own name is set here.
            if (templateRoot) templateRoot->SetName(name);
        } else {
            templateRoot = Templates::Create(name);
            // BuildOnto registers no root, unlike BuildEntry. Left out, CheckRequired and Discard
            // would both pass this object by.
            _context.AddRoot(*templateRoot);
            tree.BuildOnto(*templateRoot, *entry);
        }
        tree.SetFields();
        tree.CheckRequired();
    } catch (...) {
        Discard();
        throw;
    }
    // The root is null when BuildEntry refused the entry, for instance because the template to
    // copy could not be had.
    if (Failed() || !templateRoot) {
        Discard();
        return nullptr;
    }
    return templateRoot;
}

/*
 * Collects the templates and assets that parsed files declare, then builds them on demand. Adding
 * a file checks its declarations and notes them as pending; BuildPending, or a lookup during
 * another build, turns a pending entry into a built or failed one. The state is set to Building
 * before a reader or builder runs, and that is how lookups coming back into the library recognize
 * a cycle. Pending entries point into the parsed files, so the files are held until BuildPending
 * has finished with them.
 */
#include "runtime/data/DataLibrary.h"

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Data.h"
#include "runtime/data/AssetKinds.h"
#include "runtime/data/DataContext.h"
#include "runtime/data/FileBuilder.h"
#include "runtime/data/ParsedFile.h"

namespace {
void ReportAt(std::vector<LoadError>& errors, const ParsedFile& file, const DataNode& at,
              std::string objectPath, std::string message) {
    ReportLoadError(errors,
                    {file.Name(), at.line, at.column, std::move(objectPath), "", "", std::move(message)});
}

std::string Where(const ParsedFile& file, const DataNode& at) {
    return file.Name() + ":" + std::to_string(at.line);
}
}  // namespace

DataLibrary::DataLibrary() = default;
DataLibrary::~DataLibrary() = default;

void DataLibrary::AddTemplateFile(std::unique_ptr<ParsedFile> file, std::vector<LoadError>& errors) {
    const DataNode& root = file->Root();
    const DataNode* name = root.IsMap() ? root.Find("template") : nullptr;
    if (!name || !name->IsScalar() || name->scalar.empty()) {
        // The error points at the name when there is one, otherwise at the top of the file.
        ReportAt(errors, *file, name ? *name : root, "",
                 "a template file starts with 'template: Name' and has one 'object'");
        _anyFailed = true;
        return;
    }
    if (PendingTemplate* earlier = FindPendingTemplate(name->scalar)) {
        ReportAt(errors, *file, *name, "",
                 "template '" + name->scalar + "' is already declared in " + earlier->file->Name());
        _anyFailed = true;
        return;
    }
    // The raw pointer is taken before the file is moved into _files. Moving a unique_ptr leaves
    // the ParsedFile where it is, so the pointer stays good.
    _templates.push_back({name->scalar, file.get()});
    _files.push_back(std::move(file));
}

void DataLibrary::AddAssetFile(std::unique_ptr<ParsedFile> file, std::vector<LoadError>& errors) {
    const DataNode& root = file->Root();
    const DataNode* list = root.IsMap() ? root.Find("assets") : nullptr;
    // An 'assets' key with no value passes and declares nothing; a second key beside it fails the
    // file.
    if (!list || !(list->IsList() || list->IsNull()) || root.entries.size() != 1) {
        ReportAt(errors, *file, list ? *list : root, "",
                 "an asset file holds one key, 'assets', with a list of assets");
        _anyFailed = true;
        return;
    }
    for (const DataNode& entry : list->items) AddAssetEntry(*file, entry, errors);
    // Kept even when some entries were dropped, because the accepted ones point into this file's
    // tree.
    _files.push_back(std::move(file));
}

void DataLibrary::AddAssetEntry(const ParsedFile& file, const DataNode& entry,
                                std::vector<LoadError>& errors) {
    const DataNode* kind = entry.IsMap() ? entry.Find("kind") : nullptr;
    const DataNode* name = entry.IsMap() ? entry.Find("name") : nullptr;
    if (!kind || !kind->IsScalar() || !name || !name->IsScalar() || name->scalar.empty()) {
        ReportAt(errors, file, entry, "", "an asset entry needs 'kind' and 'name'");
        _anyFailed = true;
        return;
    }
    const std::string label = kind->scalar + " " + name->scalar;
    // Build calls the reader without checking for null, so an unknown kind must not get past this
    // point.
    if (!AssetKinds::Find(kind->scalar)) {
        ReportAt(errors, file, *kind, label, "unknown asset kind '" + kind->scalar + "'");
        _anyFailed = true;
        return;
    }
    // Names need to be unique only within a kind: a "sound Door" and a "mesh Door" can both be
    // declared.
    if (PendingAsset* earlier = FindPendingAsset(kind->scalar, name->scalar)) {
        ReportAt(errors, file, *name, label,
                 "declared twice (first in " + Where(*earlier->file, *earlier->entry) + ")");
        _anyFailed = true;
        return;
    }
    _assets.push_back({kind->scalar, name->scalar, &file, &entry});
}

bool DataLibrary::BuildPending(std::vector<LoadError>& errors) {
    // A build can reach back into the library and build other entries, so each state is checked
    // when its turn comes. Nothing may be added to these vectors meanwhile: growth would break the
    // loop and the reference that the running Build holds.
    for (PendingAsset& a : _assets)
        if (a.state == State::Pending) Build(a, errors);
    for (PendingTemplate& t : _templates)
        if (t.state == State::Pending) Build(t, errors);
    // Covers declarations that were dropped while adding files as well as failed builds.
    const bool ok = !_anyFailed;
    // The entries go before the files they point into. _failedTemplates stays, so a later lookup
    // can still say that a template had errors rather than that it is unknown.
    _assets.clear();
    _templates.clear();
    _files.clear();
    _anyFailed = false;
    return ok;
}

DataLibrary::PendingTemplate* DataLibrary::FindPendingTemplate(std::string_view name) {
    for (PendingTemplate& t : _templates)
        if (t.name == name) return &t;
    return nullptr;
}

DataLibrary::PendingAsset* DataLibrary::FindPendingAsset(std::string_view kind, std::string_view name) {
    for (PendingAsset& a : _assets)
        if (a.kind == kind && a.name == name) return &a;
    return nullptr;
}

void DataLibrary::Build(PendingTemplate& pending, std::vector<LoadError>& errors) {
    pending.state = State::Building;
    // Nested builds push onto the same chain, and ReserveObjects prints it to show how a load grew
    // too large.
    _buildChain.push_back(pending.name);
    SceneObject* root = FileBuilder(*pending.file, *this, errors).BuildTemplate(pending.name);
    _buildChain.pop_back();
    pending.state = root ? State::Built : State::Failed;
    if (!root) {
        _failedTemplates.insert(pending.name);
        _anyFailed = true;
    }
}

void DataLibrary::Build(PendingAsset& pending, std::vector<LoadError>& errors) {
    pending.state = State::Building;
    DataContext context(*pending.file, *this, errors);
    // No object holds an asset, so errors name it by kind and name.
    context.SetPlace(pending.kind + " " + pending.name);
    context.SetFieldFromKey(true);
    std::shared_ptr<void> asset = (*AssetKinds::Find(pending.kind))(*pending.entry, context);
    // An asset that was returned along with errors is dropped, so the asset table gets nothing
    // half read.
    if (asset && context.ErrorCount() == 0) {
        Assets::Register(pending.kind, pending.name, std::move(asset));
        pending.state = State::Built;
        return;
    }
    // A reader may return null without reporting why; this gives the failure an entry in the error
    // list.
    if (context.ErrorCount() == 0)
        context.Error(*pending.entry, "the " + pending.kind + " could not be read");
    pending.state = State::Failed;
    _anyFailed = true;
}

SceneObject* DataLibrary::TemplateForReference(std::string_view name, std::vector<LoadError>& errors) {
    // A template in state Building is not built again but looked up in the store, since a
    // reference, unlike a copy, may point back at the template that holds it.
    if (PendingTemplate* pending = FindPendingTemplate(name); pending && pending->state == State::Pending)
        Build(*pending, errors);
    return Templates::Find(name);
}

SceneObject* DataLibrary::TemplateForInstance(std::string_view name, std::vector<LoadError>& errors,
                                              std::string& why) {
    PendingTemplate* pending = FindPendingTemplate(name);
    // Copying a template into itself would never end. With A holding a copy of B and B a copy of
    // A, building A starts B, which finds A in state Building and stops here.
    if (pending && pending->state == State::Building) {
        why = "template '" + std::string(name) + "' would contain itself";
        return nullptr;
    }
    if (pending && pending->state == State::Pending) Build(*pending, errors);
    // Also reached when nothing is pending, for templates built by an earlier BuildPending.
    if (SceneObject* root = Templates::Find(name)) return root;
    why = _failedTemplates.count(name) ? "template '" + std::string(name) + "' has errors and was not built"
                                       : "unknown template '" + std::string(name) + "'";
    return nullptr;
}

std::shared_ptr<void> DataLibrary::Asset(std::string_view kind, std::string_view name,
                                         std::vector<LoadError>& errors) {
    if (PendingAsset* pending = FindPendingAsset(kind, name)) {
        // If asset A asks for B and B asks for A, the second request for A arrives while its
        // reader is still running. The error is placed at A's own entry, not at the reference in
        // B.
        if (pending->state == State::Building) {
            ReportAt(errors, *pending->file, *pending->entry, pending->kind + " " + pending->name,
                     "refers to itself through other assets");
            _anyFailed = true;
            return nullptr;
        }
        if (pending->state == State::Pending) Build(*pending, errors);
    }
    return Assets::Find(kind, name);
}

bool DataLibrary::ReserveObjects(size_t count, std::string_view templateName, std::string& why) {
    // Compares with the room left instead of adding first, so a huge count can't overflow the sum;
    // the min keeps the subtraction from going below zero. With 49,990 built, 10 more pass and 11
    // are refused. A refusal leaves the total as it was.
    if (count <= MaxObjects - std::min(_objectsBuilt, MaxObjects)) {
        _objectsBuilt += count;
        return true;
    }
    std::string chain;
    for (const std::string& name : _buildChain) chain += name + " > ";
    if (!templateName.empty()) chain += std::string(templateName);
    // With A and B being built and C asked for, the chain reads "A > B > C". For plain objects no
    // name follows, and the last " > " is cut off.
    if (chain.ends_with(" > ")) chain.resize(chain.size() - 3);
    why = "this load would build more than " + std::to_string(MaxObjects) + " objects" +
          (chain.empty() ? std::string() : " (template chain " + chain + ")") +
          "; templates that hold several copies of each other multiply";
    return false;
}

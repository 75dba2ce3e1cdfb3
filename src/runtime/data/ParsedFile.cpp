#include "runtime/data/ParsedFile.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {
// Thrown out of a conversion that must stop; the error is reported already.
struct Refused {};
}  // namespace

// Aliases are expanded copy by copy, so what a file may hold is bounded after expansion: an alias
// inside its own anchor would never end, and a few lines of aliases of aliases can stand for more
// nodes than memory holds.
struct YamlConverter {
    ParsedFile& file;
    std::vector<LoadError>& errors;
    size_t nodes = 0;
    std::vector<YAML::Node> path;  // the nodes being converted, outermost first
    // Keys are noted by the address of their value as the tree is built; room for every value is
    // made up front, so none moves. Should one move all the same, the keys are noted again.
    bool moved = false;

    void Refuse(const YAML::Mark& mark, std::string message) {
        ReportLoadError(errors, {file._name, mark.is_null() ? 0 : mark.line + 1,
                                 mark.is_null() ? 0 : mark.column + 1, "", "", "", std::move(message)});
        throw Refused{};
    }

    // Called for each node about to be converted, with the place its parent holds it at.
    void Enter(const YAML::Node& in, const YAML::Mark& at) {
        for (const YAML::Node& outer : path)
            if (outer.is(in))
                Refuse(at,
                       "this alias refers to a node that contains it; an alias can only repeat "
                       "a part written before and outside it");
        if (++nodes > ParsedFile::MaxNodes)
            Refuse(at, "the file expands to more than " + std::to_string(ParsedFile::MaxNodes) +
                           " values once its aliases are copied out; scene data never needs that many");
        if (path.size() >= ParsedFile::MaxDepth)
            Refuse(at, "values nested more than " + std::to_string(ParsedFile::MaxDepth) + " deep");
        path.push_back(in);
    }

    static void Place(DataNode& out, const YAML::Mark& mark) {
        if (mark.is_null()) return;
        out.line = mark.line + 1;
        out.column = mark.column + 1;
    }

    void Convert(const YAML::Node& in, DataNode& out, const YAML::Mark& at) {
        Enter(in, at);
        Place(out, in.Mark());
        switch (in.Type()) {
            case YAML::NodeType::Scalar:
                out.kind = DataNode::Kind::Scalar;
                out.scalar = in.Scalar();
                out.quoted = in.Tag() != "?";  // plain scalars carry the non-specific tag "?"
                break;
            case YAML::NodeType::Sequence:
                out.kind = DataNode::Kind::List;
                out.items.reserve(in.size());
                for (const YAML::Node& item : in) {
                    moved = moved || out.items.size() == out.items.capacity();
                    Convert(item, out.items.emplace_back(), ItemMark(item, in));
                }
                break;
            case YAML::NodeType::Map:
                out.kind = DataNode::Kind::Map;
                ConvertMap(in, out);
                break;
            default:
                out.kind = DataNode::Kind::Null;
                break;
        }
        path.pop_back();
    }

    // An alias's node carries the mark of its anchor; its own place is best told by its parent.
    static YAML::Mark ItemMark(const YAML::Node& item, const YAML::Node& parent) {
        return item.Mark().is_null() ? parent.Mark() : item.Mark();
    }

    void ConvertMap(const YAML::Node& in, DataNode& out) {
        out.entries.reserve(in.size());
        std::set<std::string, std::less<>> seen;
        for (const auto& entry : in) {
            const YAML::Node& keyNode = entry.first;
            const std::string key = keyNode.IsScalar() ? keyNode.Scalar() : std::string("?");
            const ParsedFile::Key place{key, keyNode.Mark().line + 1, keyNode.Mark().column + 1};
            if (!seen.insert(key).second) {
                ++file._problems;
                ReportLoadError(errors, {file._name, place.line, place.column, "", "", key,
                                         "key '" + key + "' is written twice in the same map"});
            }
            moved = moved || out.entries.size() == out.entries.capacity();
            DataNode& value = out.entries.emplace_back(key, DataNode{}).second;
            file._keys.emplace(&value, place);
            Convert(entry.second, value, keyNode.Mark());
            // An empty value's own mark lies on the next token; the key is where it was written.
            if (value.IsNull() && (value.line != place.line || value.column < place.column)) {
                value.line = place.line;
                value.column = place.column;
            }
        }
    }

    // Once the tree stands, notes where each map value's key was written.
    void IndexKeys(const YAML::Node& in, const DataNode& out) {
        if (in.IsSequence()) {
            size_t i = 0;
            for (const YAML::Node& item : in)
                if (i < out.items.size()) IndexKeys(item, out.items[i++]);
        } else if (in.IsMap()) {
            size_t i = 0;
            for (const auto& entry : in) {
                if (i >= out.entries.size()) break;
                const auto& [key, value] = out.entries[i++];
                const YAML::Mark mark = entry.first.Mark();
                file._keys.emplace(&value, ParsedFile::Key{key, mark.line + 1, mark.column + 1});
                IndexKeys(entry.second, value);
            }
        }
    }
};

std::unique_ptr<ParsedFile> ParsedFile::Parse(std::string_view text, std::string displayName,
                                              std::vector<LoadError>& errors) {
    std::unique_ptr<ParsedFile> file(new ParsedFile(std::move(displayName)));
    try {
        const YAML::Node root = YAML::Load(std::string(text));
        YamlConverter converter{*file, errors, 0, {}, false};
        converter.Convert(root, file->_root, root.Mark());
        if (converter.moved) {
            file->_keys.clear();
            converter.IndexKeys(root, file->_root);
        }
    } catch (const Refused&) {
        return nullptr;
    } catch (const YAML::Exception& e) {
        ReportLoadError(errors, {file->_name, e.mark.line + 1, e.mark.column + 1, "", "", "",
                                 "YAML syntax error: " + e.msg});
        return nullptr;
    }
    return file;
}

std::unique_ptr<ParsedFile> ParsedFile::Read(const std::filesystem::path& path, std::string displayName,
                                             std::vector<LoadError>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportLoadError(errors, {std::move(displayName), 0, 0, "", "", "", "cannot open the file"});
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), std::move(displayName), errors);
}

const ParsedFile::Key* ParsedFile::KeyOf(const DataNode& value) const {
    auto it = _keys.find(&value);
    return it == _keys.end() ? nullptr : &it->second;
}

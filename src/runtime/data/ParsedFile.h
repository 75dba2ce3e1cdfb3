#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Data.h"
#include "runtime/data/LoadError.h"

// One data file read into DataNodes. It also remembers where each map key was written, because
// an unknown or missing key is best reported at the key itself (an empty value has no place).
class ParsedFile {
public:
    struct Key {
        std::string name;
        int line = 0;
        int column = 0;
    };

    // Far above any scene the designers write (a level is a few thousand values), low enough that
    // a hostile file is refused in well under a second and a few megabytes.
    static constexpr size_t MaxNodes = 200'000;
    static constexpr size_t MaxDepth = 200;

    // Null after a syntax error, an alias inside its own anchor, or more than MaxNodes values
    // (or MaxDepth levels) once aliases are copied out (reported). Keys written twice are reported but the
    // file is kept, so that its other problems are found in the same run.
    static std::unique_ptr<ParsedFile> Parse(std::string_view text, std::string displayName,
                                             std::vector<LoadError>& errors);
    static std::unique_ptr<ParsedFile> Read(const std::filesystem::path& path, std::string displayName,
                                            std::vector<LoadError>& errors);

    ParsedFile(const ParsedFile&) = delete;
    ParsedFile& operator=(const ParsedFile&) = delete;

    const std::string& Name() const { return _name; }
    const DataNode& Root() const { return _root; }
    // Problems reported while reading (keys written twice); a file with any is not built.
    size_t ProblemCount() const { return _problems; }
    // The key that `value` is written under, when it is the value of a map entry of this file.
    const Key* KeyOf(const DataNode& value) const;

private:
    explicit ParsedFile(std::string name) : _name(std::move(name)) {}
    friend struct YamlConverter;

    std::string _name;
    DataNode _root;
    size_t _problems = 0;
    std::unordered_map<const DataNode*, Key> _keys;  // by the address of each map value
};

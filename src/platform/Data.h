#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A parsed data file node, independent of the file format, that remembers where it came from so that
// every error can name the exact place.
struct DataNode {
    enum class Kind { Null, Scalar, List, Map };

    Kind kind = Kind::Null;
    std::string scalar;
    bool quoted = false;  // a quoted scalar is always text
    std::vector<DataNode> items;
    std::vector<std::pair<std::string, DataNode>> entries;
    int line = 0;    // 1-based; 0 when unknown
    int column = 0;  // 1-based

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }
    const DataNode* Find(std::string_view key) const {
        for (const auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    // A short description of the node for messages: its text, or "a list"/"a map"/"nothing".
    std::string Describe() const {
        switch (kind) {
            case Kind::Null:
                return "nothing";
            case Kind::Scalar:
                return "'" + scalar + "'";
            case Kind::List:
                return "a list";
            case Kind::Map:
                return "a map";
        }
        return "?";
    }

    static DataNode Scalar(std::string text, bool isQuoted = false) {
        DataNode n;
        n.kind = Kind::Scalar;
        n.scalar = std::move(text);
        n.quoted = isQuoted;
        return n;
    }
};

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

    // Declared here and defined after the class, where the entries' pairs of DataNodes are complete
    // (some compilers would otherwise look into them too early).
    DataNode();
    ~DataNode();
    DataNode(const DataNode&);
    DataNode(DataNode&&) noexcept;
    DataNode& operator=(const DataNode&);
    DataNode& operator=(DataNode&&) noexcept;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }
    const DataNode* Find(std::string_view key) const;
    // A short description of the node for messages: its text (the start of a long one), or
    // "a list"/"a map"/"nothing".
    std::string Describe() const {
        switch (kind) {
            case Kind::Null:
                return "nothing";
            case Kind::Scalar:
                return "'" + Excerpt(scalar) + "'";
            case Kind::List:
                return "a list";
            case Kind::Map:
                return "a map";
        }
        return "?";
    }

    // At most `max` bytes of `text` for a message, cut at a character and marked as cut: a value
    // of megabytes must not make megabytes of messages.
    static std::string Excerpt(std::string_view text, size_t max = 60) {
        if (text.size() <= max) return std::string(text);
        size_t cut = max;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;  // not inside a character
        return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
    }

    static DataNode Scalar(std::string text, bool isQuoted = false);
};

// Defined after the class: its entries hold DataNodes, complete only here.
inline DataNode::DataNode() = default;
inline DataNode::~DataNode() = default;
inline DataNode::DataNode(const DataNode&) = default;
inline DataNode::DataNode(DataNode&&) noexcept = default;
inline DataNode& DataNode::operator=(const DataNode&) = default;
inline DataNode& DataNode::operator=(DataNode&&) noexcept = default;

inline DataNode DataNode::Scalar(std::string text, bool isQuoted) {
    DataNode n;
    n.kind = Kind::Scalar;
    n.scalar = std::move(text);
    n.quoted = isQuoted;
    return n;
}

inline const DataNode* DataNode::Find(std::string_view key) const {
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

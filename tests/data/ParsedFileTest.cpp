// YAML text becomes DataNodes that keep where each value and key was written, and which scalars
// were quoted (a quoted scalar is always text) or empty.
#include <gtest/gtest.h>

#include "runtime/data/ParsedFile.h"

namespace {

// Parses one short YAML text whose values are written in different ways and compares each node
// with a table of the expected kind, quoting and place. Lines and columns count from 1. The table
// and the checks below it hold places in this very text, so a line added or moved here shifts
// their numbers. A second test parses a text that breaks off inside a list and expects null and
// one error.
constexpr const char* Text =
    "plain: 3\n"
    "single: '3'\n"
    "double: \"yes\"\n"
    "tilde: ~\n"
    "empty:\n"
    "list: [1, \"two\"]\n"
    "block:\n"
    "  - x: 1\n";

struct ValueCase {
    const char* key;
    DataNode::Kind kind;
    bool quoted;
    int line;
    int column;
    int keyLine;
};

const ValueCase Values[] = {
    {"plain", DataNode::Kind::Scalar, false, 1, 8, 1}, {"single", DataNode::Kind::Scalar, true, 2, 9, 2},
    {"double", DataNode::Kind::Scalar, true, 3, 9, 3}, {"tilde", DataNode::Kind::Null, false, 4, 8, 4},
    {"empty", DataNode::Kind::Null, false, 5, 1, 5},  // nothing written: placed at its key
    {"list", DataNode::Kind::List, false, 6, 7, 6},    {"block", DataNode::Kind::List, false, 8, 3, 7},
};

TEST(ParsedFile, KeepsKindsQuotesAndPlaces) {
    std::vector<LoadError> errors;
    auto file = ParsedFile::Parse(Text, "data/x.yaml", errors);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(errors.empty());
    const DataNode& root = file->Root();
    for (const ValueCase& c : Values) {
        SCOPED_TRACE(c.key);
        const DataNode* node = root.Find(c.key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->kind, c.kind);
        EXPECT_EQ(node->quoted, c.quoted);
        EXPECT_EQ(node->line, c.line);
        EXPECT_EQ(node->column, c.column);
        const ParsedFile::Key* key = file->KeyOf(*node);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->name, c.key);
        EXPECT_EQ(key->line, c.keyLine);
        EXPECT_EQ(key->column, 1);
    }
    const DataNode& list = *root.Find("list");
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_FALSE(list.items[0].quoted);
    EXPECT_TRUE(list.items[1].quoted);
    EXPECT_EQ(list.items[1].column, 11);
    const DataNode& x = *root.Find("block")->items[0].Find("x");
    EXPECT_EQ(x.line, 8);
    EXPECT_EQ(x.column, 8);
    EXPECT_EQ(file->KeyOf(list.items[0]), nullptr) << "list items have no key";
}

TEST(ParsedFile, ASyntaxErrorIsReportedWithItsLineAndGivesNoFile) {
    std::vector<LoadError> errors;
    EXPECT_EQ(ParsedFile::Parse("a: 1\nb: [1, 2\n", "data/bad.yaml", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "data/bad.yaml");
    EXPECT_GE(errors[0].line, 2);
    EXPECT_NE(errors[0].message.find("YAML syntax error"), std::string::npos);
}

}  // namespace

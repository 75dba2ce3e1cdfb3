// Data written to hurt: what a few lines can stand for once aliases and templates are copied out
// is bounded, and refused with a message naming the file and the templates concerned. Data of a
// real level's size is far below the bounds and loads.
#include <gtest/gtest.h>

#include <string>

#include "data/LoaderFixture.h"
#include "platform/Assets.h"
#include "runtime/data/DataLibrary.h"
#include "runtime/data/ParsedFile.h"

namespace {

// Feeds YAML to the parser or the loader and checks both sides of the size bounds: an alias turns
// into a full copy at each use, a chain of doubling templates is refused with an error that names
// it, and two inputs below the bounds are built whole. The chain tests write their template files
// into the fixture's directory first, because LoadAssetsAndTemplates reads what is there when it
// is called.
TEST(HostileAliases, AnAliasOfAnEarlierPartIsCopiedWhereItIsUsed) {
    std::vector<LoadError> errors;
    const auto file =
        ParsedFile::Parse("base: &b {x: 1, y: [2, 3]}\nlist: [*b, *b]\n", "data/a.yaml", errors);
    ASSERT_NE(file, nullptr) << ListErrors(errors);
    const DataNode* list = file->Root().Find("list");
    ASSERT_TRUE(list && list->IsList());
    ASSERT_EQ(list->items.size(), 2u);
    for (const DataNode& copy : list->items) {
        ASSERT_TRUE(copy.IsMap());
        EXPECT_EQ(copy.Find("y")->items.size(), 2u);
    }
}

// Template i holds two copies of template i + 1: 2^30 objects for thirty files of five lines.
class TemplateFanOut : public LoaderTest {
protected:
    // Writes T0 to T(depth - 1). The last file has an empty object, so the chain ends without
    // naming a template that has no file. Each step doubles the copies, so the whole tree has
    // 2^depth - 1 objects: 1023 for a depth of 10.
    void WriteChain(int depth) {
        for (int i = 0; i < depth; ++i) {
            const std::string name = "T" + std::to_string(i);
            const std::string next = "T" + std::to_string(i + 1);
            Write(dir / "data/templates" / (name + ".yaml"),
                  i + 1 < depth ? "template: " + name + "\nobject:\n  children:\n    - template: " + next +
                                      "\n    - template: " + next + "\n"
                                : "template: " + name + "\nobject: {}\n");
        }
    }
};

TEST_F(TemplateFanOut, IsRefusedNamingTheChainOfTemplates) {
    WriteChain(30);
    // Counted before the load so that the last check measures only what the refused load added to
    // the world.
    const size_t objectsBefore = host.World().ObjectCount();
    EXPECT_FALSE(loader.LoadAssetsAndTemplates(errors));
    ASSERT_FALSE(errors.empty());
    const std::string first = errors.front().ToString();
    EXPECT_NE(first.find("more than " + std::to_string(DataLibrary::MaxObjects) + " objects"),
              std::string::npos)
        << first;
    // Only the head of the chain is compared, and below only the start of the file name, so the
    // test holds wherever along the chain the bound is met.
    EXPECT_NE(first.find("template chain T0 > T1 > T2 > "), std::string::npos) << first;
    EXPECT_NE(first.find("data/templates/T"), std::string::npos) << first;
    EXPECT_EQ(Templates::Find("T0"), nullptr);
    host.Frame(0.02f);
    EXPECT_LE(host.World().ObjectCount(), objectsBefore + DataLibrary::MaxObjects);
}

TEST_F(TemplateFanOut, AShallowChainBelowTheBoundIsBuilt) {
    WriteChain(10);  // 1023 objects
    ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors)) << ListErrors(errors);
    const SceneObject* root = Templates::Find("T0");
    ASSERT_NE(root, nullptr);
    size_t objects = 0;
    // The comma expression counts the object and then returns true; the total is right only if the
    // visit reaches the whole tree.
    root->VisitSubtree(true, [&objects](const SceneObject&) { return ++objects, true; });
    EXPECT_EQ(objects, 1023u);
}

TEST_F(LoaderTest, ALevelWithThousandsOfCopiesStaysWithinTheBounds) {
    ASSERT_TRUE(
        Template("template: Crate\nobject:\n  components: [{type: TestPart}]\n  children:\n"
                 "    - {name: A}\n    - {name: B}\n    - {name: C, children: [{name: D}]}\n",
                 "data/templates/Crate.yaml"))
        << ListErrors(errors);
    std::string yaml = "scene: Level\nindex: 2\nobjects:\n";
    // A crate is five objects (itself, A, B, C and D under C), so the level asks for 10,000 in
    // all.
    for (int i = 0; i < 2000; ++i)
        yaml += "  - template: Crate\n    position: [" + std::to_string(i) + ", 0, 0]\n";
    Scene* scene = LoadScene(yaml);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(built) << ListErrors(errors);
    // Counts the crates alone; their 8,000 descendants are not roots.
    EXPECT_EQ(scene->RootObjects().size(), 2000u);
}

}  // namespace

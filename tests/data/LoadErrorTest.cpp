// Every kind of problem in a data file is reported once, at its file, line and column, with the
// object, component and field it concerns; and a file with a problem builds nothing.
#include <gtest/gtest.h>

#include "LoaderFixture.h"
#include "platform/Assets.h"
#include "platform/World.h"

namespace {

// Picks which loader call a row goes through and, with it, the path the text is loaded under:
// Level.yaml for Scene, Food.yaml for Template, Skins.yaml for Assets. A row's `where` has to
// start with the path of its own kind, or the prefix check fails.
enum class FileKind { Scene, Template, Assets };

struct BadFile {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores; GoogleTest refuses to run a suite with duplicate or
    // malformed names.
    const char* name;
    // Has to agree with the text: a template's YAML under Scene would go to the scene builder and
    // give a different report.
    FileKind kind;
    // The whole text as the loader gets it, with lines and columns counted from 1, so adding a
    // line or changing an indent here moves the place in `where`. In AliasFanOut each list holds
    // ten aliases of the one before: x0 has 10 values, x1 has 100, and x7 would have 100,000,000
    // once copied out, far beyond the 200000 that its message names.
    const char* yaml;
    const char* where;    // the start of the report, up to the message
    // Looked for anywhere in the report, so a row need not repeat a long text. The unknown key
    // rows for TestPart stop after "label, count," and so keep passing when a field is added at
    // the end of TestPart::Describe, but not when one is put before count.
    const char* message;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadFile. Without it a failing row would be printed as the raw bytes of the struct instead of its
// name.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

// clang-format off
const BadFile BadFileCases[] = {
    {"UnknownComponentType", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPrat\n",
     "data/scenes/Level.yaml:5:15: Level/Player [TestPrat]: ", "unknown component type 'TestPrat'"},
    {"ComponentEntryWithoutType", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - label: x\n",
     "data/scenes/Level.yaml:5:9: Level/Player: ", "a component entry starts with 'type: ClassName'"},
    {"UnknownField", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        cuont: 3\n",
     "data/scenes/Level.yaml:6:9: Level/Player [TestPart.cuont]: ", "unknown key 'cuont' in a component of type TestPart (it takes: type, label, count,"},
    {"WrongType", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        count: three\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.count]: ", "expected integer, got 'three'"},
    {"QuotedNumberIsText", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        count: \"3\"\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.count]: ", "expected integer, got '3'"},
    {"OutOfRange", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        count: 12\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.count]: ", "value 12 is out of range"},
    {"ReferenceToNothing", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        target: Player/Bodyy\n"
     "    children: [{name: Body}]\n",
     "data/scenes/Level.yaml:6:17: Level/Player [TestPart.target]: ",
     "reference to nothing: no object at path 'Player/Bodyy'"},
    {"ParentIsNoPathForm", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        target: ..\n",
     "data/scenes/Level.yaml:6:17: Level/Player [TestPart.target]: ", "no object at path '..'"},
    {"MissingChildBelowTheHolder", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        targets: [., ./Nope]\n",
     "data/scenes/Level.yaml:6:22: Level/Player [TestPart.targets]: ", "no object at path './Nope'"},
    {"ComponentOfTheWrongType", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        peer: Other\n"
     "  - name: Other\n",
     "data/scenes/Level.yaml:6:15: Level/Player [TestPart.peer]: ", "'Other' has no component of the referenced type"},
    {"MissingRequiredReference", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestAnchor\n",
     "data/scenes/Level.yaml:5:9: Level/Player [TestAnchor.link]: ", "missing required reference"},
    {"RequiredReferenceSetToNothing", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestAnchor\n        link: ~\n",
     "data/scenes/Level.yaml:5:9: Level/Player [TestAnchor.link]: ", "missing required reference"},
    {"UnknownTemplateInstance", FileKind::Scene,
     "scene: Level\nobjects:\n  - template: Fod\n",
     "data/scenes/Level.yaml:3:15: Level/Fod: ", "unknown template 'Fod'"},
    {"UnknownTemplateReference", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        prefab: {template: Fod}\n",
     "data/scenes/Level.yaml:6:28: Level/Player [TestPart.prefab]: ", "no template named 'Fod'"},
    {"UnknownAsset", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        skin: NoSuchSkin\n",
     "data/scenes/Level.yaml:6:15: Level/Player [TestPart.skin]: ", "no TestSkin named 'NoSuchSkin'"},
    {"UnknownKeyInObjectEntry", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    positon: [1, 2, 3]\n",
     "data/scenes/Level.yaml:4:5: Level/Player [positon]: ", "unknown key 'positon' in an object entry"},
    {"UnknownKeyWithABlockValue", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    compnents:\n      - type: TestPart\n",
     "data/scenes/Level.yaml:4:5: Level/Player [compnents]: ", "unknown key 'compnents'"},
    {"ObjectWithoutName", FileKind::Scene,
     "scene: Level\nobjects:\n  - tag: Player\n",
     "data/scenes/Level.yaml:3:5: Level/?: ", "an object entry needs a 'name'"},
    {"BadPosition", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    position: [1, 2]\n",
     "data/scenes/Level.yaml:4:15: Level/Player [position]: ", "expected [x, y, z], got a list"},
    {"BadActiveFlag", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    active: yes please\n",
     "data/scenes/Level.yaml:4:13: Level/Player [active]: ", "expected true or false"},
    {"ComponentsOnAnInstance", FileKind::Scene,
     "scene: Level\nobjects:\n  - template: Box\n    components: []\n",
     "data/scenes/Level.yaml:4:5: Level/Box [components]: ", "unknown key 'components' in a template instance"},
    {"OverrideOfAMissingObject", FileKind::Scene,
     "scene: Level\nobjects:\n  - template: Box\n    overrides:\n      - {object: ./Nope, component: TestPart, fields: {count: 1}}\n",
     "data/scenes/Level.yaml:5:18: Level/Box [overrides]: ", "no object at './Nope' inside this instance"},
    {"OverrideOfAMissingComponent", FileKind::Scene,
     "scene: Level\nobjects:\n  - template: Box\n    overrides:\n      - {object: ., component: TestAnchor, fields: {}}\n",
     "data/scenes/Level.yaml:5:32: Level/Box [TestAnchor]: ", "'Box' has no component 'TestAnchor'"},
    {"OverrideOfAnUnknownField", FileKind::Scene,
     "scene: Level\nobjects:\n  - template: Box\n    overrides:\n      - {object: ., component: TestPart, fields: {cuont: 1}}\n",
     "data/scenes/Level.yaml:5:51: Level/Box [TestPart.cuont]: ",
     "unknown key 'cuont' in a component of type TestPart (it takes: type, label, count,"},
    {"OverrideOfAChildWithAWrongValue", FileKind::Scene,
     "scene: Level\nobjects:\n  - template: Box\n    name: Box (2)\n    overrides:\n"
     "      - object: Lid\n        component: TestPart\n        fields:\n          count: many\n",
     "data/scenes/Level.yaml:9:18: Level/Box (2)/Lid [TestPart.count]: ", "expected integer, got 'many'"},
    {"FieldCheckBroken", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        speed: 0\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.speed]: ", "must be above 0"},
    {"FieldCheckBrokenByAnOverride", FileKind::Scene,
     "scene: Level\nobjects:\n  - template: Box\n    overrides:\n      - {object: Lid, component: TestPart, fields: {speed: -2}}\n",
     "data/scenes/Level.yaml:5:60: Level/Box/Lid [TestPart.speed]: ", "must be above 0"},
    {"YamlSyntax", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    position: [1, 2, 3\n  - name: Other\n",
     "data/scenes/Level.yaml:5:9: ", "YAML syntax error: end of sequence flow not found"},
    {"KeyWrittenTwice", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    tag: A\n    tag: B\n",
     "data/scenes/Level.yaml:5:5: [tag]: ", "key 'tag' is written twice"},
    {"UnknownTopLevelKey", FileKind::Scene,
     "sceen: Level\nobjects: []\n",
     "data/scenes/Level.yaml:1:1: ", "unknown key 'sceen' at the top of the file"},
    {"NegativeSceneIndex", FileKind::Scene,
     "scene: Level\nindex: -1\nobjects: []\n",
     "data/scenes/Level.yaml:2:8: ", "out of range"},

    // Numbers the field's type cannot hold: never converted, never infinite.
    {"IntegerBeyondItsType", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        count: 99999999999\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.count]: ",
     "value 99999999999 is out of range for an integer (-2147483648 to 2147483647)"},
    {"HugeExponentForAnInteger", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        count: 1e300\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.count]: ", "value 1e300 is out of range for an integer"},
    {"FloatBeyondItsType", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        speed: 3.5e38\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.speed]: ", "value 3.5e38 is out of range for a float"},
    {"NegativeFloatBeyondItsType", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        speed: -1e39\n",
     "data/scenes/Level.yaml:6:16: Level/Player [TestPart.speed]: ", "value -1e39 is out of range for a float"},
    {"VectorPartBeyondAFloat", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        offset: [0, 1e39, 0]\n",
     "data/scenes/Level.yaml:6:21: Level/Player [TestPart.offset]: ", "value 1e39 is out of range for a float"},
    {"ColourPartBeyondAFloat", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    components:\n      - type: TestPart\n        tint: [1, 0, 4e38]\n",
     "data/scenes/Level.yaml:6:22: Level/Player [TestPart.tint]: ", "value 4e38 is out of range for a float"},
    {"UniformScaleBeyondAFloat", FileKind::Scene,
     "scene: Level\nobjects:\n  - name: Player\n    scale: 1e40\n",
     "data/scenes/Level.yaml:4:12: Level/Player [scale]: ", "value 1e40 is out of range for a float"},
    {"SceneIndexBeyondAnInteger", FileKind::Scene,
     "scene: Level\nindex: 99999999999\nobjects: []\n",
     "data/scenes/Level.yaml:2:8: ", "value 99999999999 is out of range for an integer"},
    // Aliases: one inside its own anchor would be copied out forever.
    {"AliasInsideItsOwnAnchor", FileKind::Scene,
     "scene: Level\nobjects: &o [{name: A, children: *o}]\n",
     "data/scenes/Level.yaml:2:24: ", "this alias refers to a node that contains it"},
    {"AliasInsideItsOwnAnchorInAList", FileKind::Template,
     "template: Food\nobject:\n  name: Food\n  children: &c\n    - name: Leaf\n      children:\n        - {name: Inner, children: *c}\n",
     "data/templates/Food.yaml:7:", "this alias refers to a node that contains it"},
    {"AliasFanOut", FileKind::Scene,
     "scene: Level\nx0: &a0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n"
     "x1: &a1 [*a0, *a0, *a0, *a0, *a0, *a0, *a0, *a0, *a0, *a0]\n"
     "x2: &a2 [*a1, *a1, *a1, *a1, *a1, *a1, *a1, *a1, *a1, *a1]\n"
     "x3: &a3 [*a2, *a2, *a2, *a2, *a2, *a2, *a2, *a2, *a2, *a2]\n"
     "x4: &a4 [*a3, *a3, *a3, *a3, *a3, *a3, *a3, *a3, *a3, *a3]\n"
     "x5: &a5 [*a4, *a4, *a4, *a4, *a4, *a4, *a4, *a4, *a4, *a4]\n"
     "x6: &a6 [*a5, *a5, *a5, *a5, *a5, *a5, *a5, *a5, *a5, *a5]\n"
     "x7: &a7 [*a6, *a6, *a6, *a6, *a6, *a6, *a6, *a6, *a6, *a6]\n"
     "objects: []\n",
     "data/scenes/Level.yaml:", "expands to more than 200000 values once its aliases are copied out"},

    {"TemplatePathToNothing", FileKind::Template,
     "template: Food\nobject:\n  components:\n    - type: TestPart\n      target: /Bodyy\n  children:\n    - name: Body\n",
     "data/templates/Food.yaml:5:15: Food [TestPart.target]: ", "no object at path '/Bodyy'"},
    {"TemplateChildValueOutOfRange", FileKind::Template,
     "template: Food\nobject:\n  children:\n    - name: Body\n      components:\n        - type: TestPart\n          count: -1\n",
     "data/templates/Food.yaml:7:18: Food/Body [TestPart.count]: ", "value -1 is out of range"},
    {"TemplateRootRenamed", FileKind::Template,
     "template: Food\nobject:\n  name: Fud\n",
     "data/templates/Food.yaml:3:9: Food [name]: ", "takes the template's name 'Food'"},
    {"TemplateContainingItself", FileKind::Template,
     "template: Food\nobject:\n  children:\n    - template: Food\n",
     "data/templates/Food.yaml:4:17: Food/Food: ", "template 'Food' would contain itself"},
    {"TemplateWithoutObject", FileKind::Template,
     "template: Food\n",
     "data/templates/Food.yaml:1:1: Food: ", "a template file has one 'object' entry"},

    {"UnknownAssetKind", FileKind::Assets,
     "assets:\n  - kind: Skin\n    name: Red\n",
     "data/assets/Skins.yaml:2:11: Skin Red: ", "unknown asset kind 'Skin'"},
    {"AssetValueOfTheWrongType", FileKind::Assets,
     "assets:\n  - kind: TestSkin\n    name: TableRed\n    colour: red\n",
     "data/assets/Skins.yaml:4:13: TestSkin TableRed [colour]: ", "expected a colour"},
    {"UnknownAssetKey", FileKind::Assets,
     "assets:\n  - kind: TestSkin\n    name: TableRed2\n    colour: [1, 0, 0]\n    shiny: 2\n",
     "data/assets/Skins.yaml:5:5: TestSkin TableRed2 [shiny]: ",
     "unknown key 'shiny' in an asset of kind TestSkin (it takes: kind, name, colour, shine, base)"},
    {"AssetReferringToNothing", FileKind::Assets,
     "assets:\n  - kind: TestSkin\n    name: TableRed3\n    colour: [1, 0, 0]\n    base: Nothing\n",
     "data/assets/Skins.yaml:5:11: TestSkin TableRed3 [base]: ", "no TestSkin named 'Nothing'"},
    {"AssetDeclaredTwice", FileKind::Assets,
     "assets:\n  - {kind: TestSkin, name: TableRed4, colour: [1, 0, 0]}\n  - {kind: TestSkin, name: TableRed4, colour: [0, 1, 0]}\n",
     "data/assets/Skins.yaml:3:28: TestSkin TableRed4: ", "declared twice (first in data/assets/Skins.yaml:2)"},
};
// clang-format on

class BadFiles : public LoaderTest, public ::testing::WithParamInterface<BadFile> {
protected:
    // Runs before every row, whatever its kind. Box has a TestPart on its root and another on its
    // child Lid, and no TestAnchor, which is what the override rows count on: "Lid" resolves,
    // "./Nope" does not, and asking for TestAnchor on the root fails. The load is asserted because
    // it writes to the same `errors` the test counts later; a problem here would otherwise pass
    // for the row's own, and a fatal failure in SetUp keeps the test body from running.
    void SetUp() override {
        // A template for the rows about instances.
        ASSERT_TRUE(
            Template("template: Box\nobject:\n  components: [{type: TestPart}]\n  children:\n"
                     "    - name: Lid\n      components: [{type: TestPart}]\n",
                     "data/templates/Box.yaml"))
            << ListErrors(errors);
    }
};

// Runs one row in three steps: load the bad text through the call for its kind, check that a
// single report names the right place and reason, then check that nothing was left behind in the
// scene, the templates, the creation log or the world's object count.
TEST_P(BadFiles, AreReportedOnceAtTheirPlaceAndBuildNothing) {
    const BadFile& bad = GetParam();
    // Taken after SetUp has loaded Box, so whatever that load adds to the world is part of the
    // baseline, and before the bad text is loaded.
    const size_t objectsBefore = host.World().ObjectCount();
    // Made for every kind so that the checks at the end can be the same for all rows; only Scene
    // rows hand it to the loader. The object count was taken before this line, so the final
    // comparison also relies on an empty scene adding nothing to it.
    Scene* scene = host.World().NewScene(2, "Level", true);
    // Starts as true, the failing answer, so a kind that gets no case in the switch fails the test
    // instead of slipping through.
    bool ok = true;
    // There is no default case, which lets a compiler that warns about unhandled enum values point
    // here when a FileKind is added.
    switch (bad.kind) {
        case FileKind::Scene:
            // Calls the loader directly, not through the fixture's LoadScene, so the return value
            // lands in `ok` and the scene stays at hand for the checks below.
            ok = loader.BuildSceneFromText(bad.yaml, "data/scenes/Level.yaml", *scene, errors);
            break;
        case FileKind::Template:
            // Template rows declare the name Food, which matches this path and is the name looked
            // up again below.
            ok = loader.LoadTemplateFromText(bad.yaml, "data/templates/Food.yaml", errors);
            break;
        case FileKind::Assets:
            // Asset rows put nothing in the scene or among the templates, so the return value and
            // the report are what really test them.
            ok = loader.LoadAssetsFromText(bad.yaml, "data/assets/Skins.yaml", errors);
            break;
    }
    // The return value is checked apart from the reports: a loader that wrote an error but still
    // answered true would tell its caller to carry on with a broken file.
    EXPECT_FALSE(ok);
    // Exactly one, so a problem must neither be swallowed nor set off follow-up reports;
    // RequiredReferenceSetToNothing, for one, may not complain about both the empty value and the
    // missing link. This is an assertion because errors[0] is read next and would be out of bounds
    // on an empty list. On failure the whole list is printed.
    ASSERT_EQ(errors.size(), 1u) << ListErrors(errors);
    // The same rendered string serves all three checks below, so place, message and log entry are
    // known to belong to one report.
    const std::string text = errors[0].ToString();
    // Cuts the report to the length of `where` and compares the pieces, 28 characters for
    // "data/scenes/Level.yaml:2:8: ". A report shorter than that is not an error for substr, which
    // returns what there is, and the comparison then fails and prints the full text.
    EXPECT_EQ(text.substr(0, std::string(bad.where).size()), bad.where) << text;
    // Searches the full report, so the part may sit anywhere in it; npos means it was not found.
    EXPECT_NE(text.find(bad.message), std::string::npos) << text;
    // Asks for the complete report, not just the row's two parts, so the log and the returned list
    // have to word the problem alike.
    EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << "every problem goes to the error log too";

    // Holds even where the rest of the text is sound: in WrongType the Player entry itself is
    // valid, yet it must not stay in the scene because one of its fields is bad.
    EXPECT_TRUE(scene->RootObjects().empty());
    // Matters for the Template rows: a template that failed to load must not be found by name, or
    // a later scene could instantiate it half read. Box from SetUp is still expected to be there
    // and is not checked.
    EXPECT_EQ(Templates::Find("Food"), nullptr);
    // The log is one list shared by all tests, emptied in the fixture's constructor. That comes
    // before SetUp, so loading the Box template must not add to it either.
    EXPECT_TRUE(CreationLog().empty());
    host.Frame(0.02f);  // discarded objects are collected with the frame's garbage
    // Has to come after the frame above, since discarded objects still count until they are
    // collected. Equality with the baseline shows that a failed load leaves no stray objects
    // outside the scene's roots either.
    EXPECT_EQ(host.World().ObjectCount(), objectsBefore);
}

// ValuesIn makes one test of each table row, so a new kind of problem needs only a new row as long
// as its FileKind exists.
INSTANTIATE_TEST_SUITE_P(Loader, BadFiles, ::testing::ValuesIn(BadFileCases),
                         [](const ::testing::TestParamInfo<BadFile>& row) {
                             // Gives names such as
                             // Loader/BadFiles.AreReportedOnceAtTheirPlaceAndBuildNothing/UnknownField,
                             // so one row can be run alone with a test filter; the default would
                             // be a bare index that shifts whenever a row is inserted.
                             return std::string(row.param.name);
                         });

}  // namespace

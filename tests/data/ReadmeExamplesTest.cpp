// The examples of data/README.md are data that loads: every ```yaml block is a whole file (assets,
// a template or a scene) and is loaded by the real loader with the game's own component types, the
// assets first, then the templates, then the scenes, so the examples may refer to each other.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "LoaderFixture.h"

namespace {

struct Example {
    int line;  // of the block's first line in the README
    std::string text;
};

std::vector<Example> ExamplesOfTheReadme() {
    std::ifstream in(std::filesystem::path(BR_DATA_DIR) / "README.md");
    std::vector<Example> examples;
    std::string line;
    bool inside = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!inside && line == "```yaml") {
            examples.push_back({number + 1, ""});
            inside = true;
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside) {
            examples.back().text += line + "\n";
        }
    }
    return examples;
}

bool StartsWith(const std::string& text, std::string_view key) {
    return text.rfind(key, 0) == 0;
}

std::string Key(const std::string& text, const std::string& key) {
    std::smatch match;
    return std::regex_search(text, match, std::regex("(^|\n)" + key + ": *([^#\n]*[^ #\n])")) ? match[2].str()
                                                                                              : "";
}

class ReadmeExamples : public LoaderTest {
protected:
    std::string Where(const Example& e) const {
        return "data/README.md example at line " + std::to_string(e.line) + ":\n" + e.text +
               ListErrors(errors);
    }
};

TEST_F(ReadmeExamples, EveryExampleIsAWholeFileThatLoads) {
    const std::vector<Example> examples = ExamplesOfTheReadme();
    std::vector<const Example*> assets, templates, scenes;
    for (const Example& e : examples) {
        if (StartsWith(e.text, "assets:"))
            assets.push_back(&e);
        else if (StartsWith(e.text, "template:"))
            templates.push_back(&e);
        else if (StartsWith(e.text, "scene:"))
            scenes.push_back(&e);
        else
            ADD_FAILURE() << "not a whole file (it starts with neither assets:, template: nor scene:): "
                          << Where(e);
    }
    EXPECT_FALSE(assets.empty() || templates.empty() || scenes.empty())
        << "the README shows an assets file, a template and a scene";

    for (const Example* e : assets) {
        errors.clear();
        EXPECT_TRUE(loader.LoadAssetsFromText(e->text, "data/assets/Example.yaml", errors)) << Where(*e);
    }
    for (const Example* e : templates) {
        errors.clear();
        EXPECT_TRUE(Template(e->text, "data/templates/" + Key(e->text, "template") + ".yaml")) << Where(*e);
    }
    for (const Example* e : scenes) {
        errors.clear();
        const std::string name = Key(e->text, "scene");
        Scene* scene = LoadScene(e->text, std::stoi(Key(e->text, "index")), name);
        EXPECT_TRUE(built && errors.empty()) << Where(*e);
        ASSERT_NE(scene, nullptr) << Where(*e);
        EXPECT_FALSE(scene->RootObjects().empty()) << Where(*e);
    }
}

}  // namespace

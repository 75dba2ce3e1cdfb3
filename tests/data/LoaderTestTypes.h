#pragma once
// Small components and a toy asset kind that the data loader tests build from YAML.
#include <memory>
#include <string>
#include <vector>

#include "platform/RegistryFwd.h"
#include "platform/SceneObject.h"

// A toy asset kind; a skin may build on another one, which makes assets refer to assets.
struct TestSkin {
    static constexpr const char* AssetKind = "TestSkin";
    Rgba colour;
    float shine = 0.0f;
    std::shared_ptr<TestSkin> base;
};

// Labels of the TestParts whose creation step ran, in order.
std::vector<std::string>& CreationLog();

// One field of every kind the loader sets.
class TestPart : public Component {
public:
    static void Describe(TypeBuilder<TestPart>& type);

    std::string label;
    int count = 0;       // 0..10
    float speed = 1.0f;  // above 0 (a check of the loaded fields)
    bool flag = false;
    Vec3 offset;
    Rgba tint;
    Ref<SceneObject> target;
    Ref<TestPart> peer;
    Ref<SceneObject> prefab;
    std::vector<Ref<SceneObject>> targets;
    std::shared_ptr<TestSkin> skin;

protected:
    void OnCreate() override { CreationLog().push_back(label); }
};

// A component whose reference must name something.
class TestAnchor : public Component {
public:
    static void Describe(TypeBuilder<TestAnchor>& type);
    Ref<SceneObject> link;
};

// Looks the scene over in its creation step, as game singletons do.
class TestCensus : public Component {
public:
    static void Describe(TypeBuilder<TestCensus>& type);
    Ref<TestPart> watched;
    int partsSeen = -1;
    bool watchedWasThere = false;

protected:
    void OnCreate() override;
};

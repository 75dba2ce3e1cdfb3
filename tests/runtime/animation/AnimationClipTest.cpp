// Clips: keyframed object properties and events that call named methods on the animated object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "runtime/animation/AnimationClip.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/core/Host.h"
#include "runtime/log/LogCapture.h"

// Exposes methods for animation events the way game components do.
class AnimEventProbe : public Component {
public:
    // The names registered here are the strings the clips below pass to Event, so renaming one
    // means changing both places.
    static void Describe(TypeBuilder<AnimEventProbe>& type) {
        type.Method("PlayOnStep", &AnimEventProbe::PlayOnStep).Method("Vanish", &AnimEventProbe::Vanish);
    }
    void PlayOnStep() {
        // Each call counts twice: steps belongs to this probe alone, while heard is shared by all
        // probes and can still be read once this one is gone.
        ++steps;
        ++heard;
    }
    // Destroys the probe's own object while the event call is still running, so nothing after this
    // may touch a member.
    void Vanish() { DestroyImmediate(&GetSceneObject()); }
    int steps = 0;
    static inline int heard = 0;  // outlives the probes
};
REGISTER_COMPONENT(AnimEventProbe);

namespace {

class AnimationClipTest : public ::testing::Test {
protected:
    // An animator whose one state plays `clip`.
    Animator* Play(std::shared_ptr<AnimationClip> clip, SceneObject* on = nullptr) {
        // The graph has one state and no transitions, so the animator enters that state on its
        // first frame and stays there. When no object is passed in, a new one named Hero is made,
        // a name the test of unanswered events looks for in the log.
        auto graph = std::make_shared<AnimatorGraph>();
        graph->AddState("Only", std::move(clip));
        SceneObject* object = on ? on : SceneObject::Create("Hero");
        Animator* animator = object->AddComponent<Animator>();
        animator->SetGraph(graph);
        return animator;
    }

    // Declared before the host, so it is built first and destroyed last, and can capture what the
    // host logs from start-up to shutdown.
    LogCapture log;
    Host host{HostOptions::Headless()};
};

// The initializer lists do not own their values. Those live as long as the local array of cases,
// so a case copied out of the test would be left pointing at dead storage.
struct PropertyCase {
    const char* property;
    std::initializer_list<float> from;
    std::initializer_list<float> to;
    std::function<void(const SceneObject&)> checkAtQuarter;
};

TEST_F(AnimationClipTest, TracksBlendTheirPropertiesBetweenKeys) {
    // With keys at 0 and 1, time 0.25 gives a quarter of the way: z goes from 0 to -2 and reads
    // -0.5, a scale from 1 to 5 reads 2. The 200 degree turn must give 50, which shows that angles
    // are blended as numbers; a blend along the shorter arc would turn 160 degrees the other way
    // and give -40.
    const PropertyCase cases[] = {
        {"localPosition",
         {0, 0, 0},
         {4, 0, -2},
         [](const SceneObject& o) { EXPECT_EQ(o.GetTransform().LocalPosition(), Vec3(1, 0, -0.5f)); }},
        {"localScale",
         {1, 1, 1},
         {3, 1, 5},
         [](const SceneObject& o) { EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1.5f, 1, 2)); }},
        {"localRotation",
         {0, 0, 0},
         {0, 200, 0},
         [](const SceneObject& o) {
             // Compared with a tolerance because rotations are built with trigonometry and may
             // differ in the last bits.
             EXPECT_TRUE(Approximately(o.GetTransform().LocalRotation(), Quat::Euler(0, 50, 0)));
         }},
        {"active",
         {1},
         {0},
         [](const SceneObject& o) { EXPECT_TRUE(o.ActiveSelf()) << "flags do not blend"; }},
    };
    for (const PropertyCase& c : cases) {
        AnimationClip clip;
        clip.Key("Body", c.property, 0.0f, c.from).Key("Body", c.property, 1.0f, c.to);
        SceneObject* root = SceneObject::Create("Hero");
        SceneObject* body = SceneObject::Create("Body", &root->GetTransform());
        clip.Sample(*root, 0.25f);
        SCOPED_TRACE(c.property);
        c.checkAtQuarter(*body);
        EXPECT_EQ(root->GetTransform().LocalPosition(), Vec3::Zero()) << "only the named child moves";
    }
}

TEST_F(AnimationClipTest, AFlagTrackSwitchesAtItsKeys) {
    AnimationClip clip;
    clip.Key("Hat", "active", 0.0f, {1}).Key("Hat", "active", 0.5f, {0});
    SceneObject* root = SceneObject::Create("Hero");
    SceneObject* hat = SceneObject::Create("Hat", &root->GetTransform());
    // The two samples sit just before the second key and exactly on it, so the switch has to
    // include the key's own time.
    clip.Sample(*root, 0.49f);
    EXPECT_TRUE(hat->ActiveSelf());
    clip.Sample(*root, 0.5f);
    EXPECT_FALSE(hat->ActiveSelf());
}

TEST_F(AnimationClipTest, ATrackNamingAMissingChildIsSkipped) {
    AnimationClip clip;
    // The track with no target comes first, so the scale check below also shows that skipping it
    // does not stop the tracks after it.
    clip.Key("Nowhere", "localPosition", 0.0f, {1, 2, 3}).Key("", "localScale", 0.0f, {2, 2, 2});
    SceneObject* root = SceneObject::Create("Hero");
    clip.Sample(*root, 0.0f);
    EXPECT_EQ(root->GetTransform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(root->GetTransform().LocalPosition(), Vec3::Zero());
}

TEST_F(AnimationClipTest, BuildingATrackOfAnUnknownPropertyOrWidthFails) {
    AnimationClip clip;
    // The exception comes from Key itself, before any object is sampled. The second call names a
    // real property but gives two values where a position needs three.
    EXPECT_THROW(clip.Key("", "wobble", 0.0f, {1}), std::invalid_argument);
    EXPECT_THROW(clip.Key("", "localPosition", 0.0f, {1, 2}), std::invalid_argument);
}

// A flash animated on one character must not light up every character sharing its material.
TEST_F(AnimationClipTest, AMaterialTrackWritesTheObjectsOwnCopy) {
    auto shared = std::make_shared<Material>("Character");
    shared->SetColor("_Tint", Rgba::White());
    SceneObject* animated = SceneObject::Create("Animated");
    SceneObject* other = SceneObject::Create("Other");
    for (SceneObject* o : {animated, other}) o->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    AnimationClip clip;
    // Both tracks write the same colour: the first sets all four channels to (1, 0, 0, 1), the
    // second changes alpha alone, leaving (1, 0, 0, 0.25). Applied the other way round, alpha
    // would end at 1.
    clip.Key("", "material._Tint", 0.0f, {1, 0, 0, 1}).Key("", "materialAlpha._Tint", 0.0f, {0.25f});
    clip.Sample(*animated, 0.0f);
    EXPECT_EQ(animated->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor("_Tint"),
              Rgba(1, 0, 0, 0.25f));
    EXPECT_EQ(shared->GetColor("_Tint"), Rgba::White());
    // Compares pointers, not colours: the other renderer must still hold the very same material.
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->SharedMaterial(), shared);
}

TEST_F(AnimationClipTest, UiTracksFadeAGraphicKeepingItsColour) {
    SceneObject* root = SceneObject::Create("Banner");
    Image* image = root->AddComponent<Image>();
    image->SetColor(Rgba(0.2f, 0.4f, 0.6f, 1));
    AnimationClip fade;
    // Halfway from 1 to 0 gives alpha 0.5, while red, green and blue stay as the image had them.
    // The color track further down replaces all four channels.
    fade.Key("", "alpha", 0.0f, {1}).Key("", "alpha", 1.0f, {0});
    fade.Sample(*root, 0.5f);
    EXPECT_EQ(image->Color(), Rgba(0.2f, 0.4f, 0.6f, 0.5f));
    AnimationClip tint;
    tint.Key("", "color", 0.0f, {1, 1, 0, 1});
    tint.Sample(*root, 0.0f);
    EXPECT_EQ(image->Color(), Rgba(1, 1, 0, 1));
}

// ---- playing through an animator ---------------------------------------------------------------------

TEST_F(AnimationClipTest, AClipHoldsItsLastKeyOrWrapsWhenLooping) {
    for (const bool loop : {false, true}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->Key("", "localPosition", 0.0f, {0, 0, 0}).Key("", "localPosition", 1.0f, {4, 0, 0});
        clip->SetLoop(loop);
        Animator* a = Play(clip);
        // Six frames advance the clip by five steps, 1.25 s. Looping wraps that to 0.25 s, where x
        // is 1; without looping, time stops at the last key, where x is 4. No length is set, so
        // the cycle ends at the last key.
        host.Frames(6, 0.25f);  // the first frame enters the state at time 0
        const float x = a->GetTransform().LocalPosition().x;
        EXPECT_FLOAT_EQ(x, loop ? 1.0f : 4.0f) << (loop ? "1.25 s into a 1 s loop" : "held at the end");
    }
}

TEST_F(AnimationClipTest, EventsFireOncePerPassOverTheirTime) {
    struct Case {
        bool loop;
        float eventTime;
        int frames;  // of 0.25 s; the first one enters the state
        int expected;
    };
    // After n frames the clip is at (n - 1) * 0.25 s. Two frames reach 0.25, short of an event at
    // 0.5; three land exactly on it and fire it. Thirteen reach 3.0, so a looping event at 0 also
    // counts the wrap that falls on the last frame. Steps of 0.25 add up exactly in binary, so
    // these boundaries do not depend on rounding.
    const Case cases[] = {
        {false, 0.5f, 2, 0}, {false, 0.5f, 3, 1}, {false, 0.5f, 12, 1},  // once, then never again
        {false, 0.0f, 1, 1}, {false, 0.0f, 8, 1},                        // on entering the state
        {true, 0.5f, 13, 3},                                             // every cycle: 0.5, 1.5, 2.5
        {true, 0.0f, 13, 4},                                             // entry, then 1, 2, 3
    };
    for (const Case& c : cases) {
        auto clip = std::make_shared<AnimationClip>();
        // Given explicitly because the clip has no keys that could set its length.
        clip->SetLength(1.0f);
        clip->SetLoop(c.loop);
        clip->Event(c.eventTime, "PlayOnStep");
        SceneObject* hero = SceneObject::Create("Hero");
        auto* probe = hero->AddComponent<AnimEventProbe>();
        Play(clip, hero);
        host.Frames(c.frames, 0.25f);
        // Heroes from earlier cases are still in the world and may go on playing, so the count is
        // read from this case's own probe and not from the shared one.
        EXPECT_EQ(probe->steps, c.expected)
            << (c.loop ? "loop" : "once") << " event at " << c.eventTime << ", " << c.frames << " frames";
    }
}

TEST_F(AnimationClipTest, AFrameLongerThanACycleStillFiresEachPass) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetLength(0.1f);
    clip->SetLoop(true);
    clip->Event(0.05f, "PlayOnStep");
    SceneObject* hero = SceneObject::Create("Hero");
    auto* probe = hero->AddComponent<AnimEventProbe>();
    Play(clip, hero);
    // This frame only enters the state, at time 0. The next covers 0.36 s, or 3.6 cycles, in one
    // step. Comparing only the wrapped time, 0.06, with the start would find a single pass instead
    // of four.
    host.Frame(0.01f);
    host.Frame(0.36f);
    EXPECT_EQ(probe->steps, 4) << "0.05, 0.15, 0.25, 0.35";
}

TEST_F(AnimationClipTest, AnEventNobodyAnswersIsReported) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Event(0.0f, "PlayOnDie");
    Play(clip);
    host.Frame(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "animation event 'PlayOnDie' on 'Hero'"));
}

TEST_F(AnimationClipTest, AnEventThatDestroysItsObjectEndsTheStep) {
    auto clip = std::make_shared<AnimationClip>();
    // Both events share one time, so they fall due in the same step and the order they were added
    // decides that Vanish runs first.
    clip->Event(0.5f, "Vanish").Event(0.5f, "PlayOnStep");
    SceneObject* hero = SceneObject::Create("Hero");
    // Held through a Ref because it tests false once the component is destroyed; a raw pointer
    // would dangle and could not be checked.
    const Ref<AnimEventProbe> probe = hero->AddComponent<AnimEventProbe>();
    Play(clip, hero);
    host.Frame(0.1f);
    // The counter is static and keeps what earlier tests in the same process added, so it has to
    // be cleared before the frame that matters.
    AnimEventProbe::heard = 0;
    host.Frame(0.5f);
    EXPECT_FALSE(probe) << "destroyed by its own event";
    EXPECT_EQ(AnimEventProbe::heard, 0) << "the later event is not sent to a destroyed object";
    // Further frames would bring out errors from an animator still being updated after its object
    // went away.
    host.Frames(3, 0.5f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AnimationClipTest, EveryComponentOfTheObjectThatHasTheMethodHearsIt) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Event(0.0f, "PlayOnStep");
    SceneObject* hero = SceneObject::Create("Hero");
    auto* first = hero->AddComponent<AnimEventProbe>();
    // Two components of the same type on one object: delivery must not stop at the first that has
    // the method.
    auto* second = hero->AddComponent<AnimEventProbe>();
    SceneObject* child = SceneObject::Create("Child", &hero->GetTransform());
    auto* onChild = child->AddComponent<AnimEventProbe>();
    Play(clip, hero);
    host.Frame(0.1f);
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(second->steps, 1);
    EXPECT_EQ(onChild->steps, 0) << "events call methods on the animator's own object";
}

}  // namespace

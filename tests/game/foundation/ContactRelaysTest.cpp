// The tag-filtered contact and trigger relays, fed by real contacts of the physics world.
#include <gtest/gtest.h>

#include "game/foundation/ObjectCollision.h"
#include "game/foundation/ObjectTrigger.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "runtime/core/Host.h"

namespace {

// The relays' events are written down as words in a log. A test moves the visitor, runs some steps
// and compares the words, so both the order and the number of reports count.
class Relays : public ::testing::Test {
protected:
    // A static capsule (or sphere trigger) at the origin that relays, and a floating visitor
    // tagged "Player" placed inside it.
    void SetUp() override {
        relayObject = SceneObject::Create("Relay");
        relayObject->AddComponent<CapsuleCollider>();
        trigger = SceneObject::Create("Volume");
        // The volume sits 20 away from the capsule at the origin, and the parking place is on the
        // other side at z = -20, so the visitor touches one shape at a time or none.
        trigger->GetTransform().SetPosition({0, 0, 20});
        trigger->AddComponent<SphereCollider>()->SetIsTrigger(true);
        visitor = SceneObject::Create("Visitor");
        visitor->SetTag("Player");
        auto* body = visitor->AddComponent<Rigidbody>();
        // Without gravity the visitor stays where a test puts it while the steps run.
        body->SetUseGravity(false);
        visitor->AddComponent<CapsuleCollider>();
        Park();
    }
    // Adds a relay that writes to the log. Each call adds one more component, so a test that calls
    // it again has to get rid of the earlier relay first.
    ObjectCollision& Collision(std::vector<std::string> tags) {
        auto* relay = relayObject->AddComponent<ObjectCollision>();
        relay->SetValidTags(std::move(tags));
        relay->Event_ObjectEnter.Subscribe([this](const ContactReport& r) { Heard("enter", r.other); });
        relay->Event_ObjectStay.Subscribe([this](const ContactReport& r) { Heard("stay", r.other); });
        relay->Event_ObjectExit.Subscribe([this](const ContactReport& r) { Heard("exit", r.other); });
        return *relay;
    }
    ObjectTrigger& Trigger(std::vector<std::string> tags) {
        auto* relay = trigger->AddComponent<ObjectTrigger>();
        relay->SetValidTags(std::move(tags));
        relay->Event_ObjectEnter.Subscribe([this](SceneObject& o) { Heard("enter", &o); });
        relay->Event_ObjectStay.Subscribe([this](SceneObject& o) { Heard("stay", &o); });
        relay->Event_ObjectExit.Subscribe([this](SceneObject& o) { Heard("exit", &o); });
        return *relay;
    }
    void Heard(const char* what, SceneObject* other) {
        // A report about another object gets a longer word and so fails the comparison with a
        // plain one.
        log.push_back(std::string(what) + (other == visitor ? "" : " (someone else)"));
    }
    void Park() { visitor->GetTransform().SetPosition({0, 0, -20}); }
    void IntoCapsule() { visitor->GetTransform().SetPosition({0.6f, 0, 0}); }
    void IntoVolume() { visitor->GetTransform().SetPosition({0, 0, 20.2f}); }
    std::vector<std::string> Steps(int n) {
        // Cleared first, so the result holds only the reports of these n steps.
        log.clear();
        host.PhysicsFrames(n);
        return log;
    }
    using Log = std::vector<std::string>;

    Host host{HostOptions::Headless()};
    SceneObject* relayObject = nullptr;
    SceneObject* trigger = nullptr;
    SceneObject* visitor = nullptr;
    Log log;
};

TEST_F(Relays, AContactIsRelayedOnlyWhenTheOtherTagIsListedExactly) {
    // An empty list accepts nothing, a tag in other letter case does not match, and one match
    // among several tags is enough. Two steps inside give one enter and one stay.
    const struct {
        std::vector<std::string> tags;
        Log expected;
    } rows[] = {
        {{}, {}},
        {{"player"}, {}},
        {{"Wall", "Player"}, {"enter", "stay"}},
    };
    for (const auto& r : rows) {
        relayObject->AddComponent<ObjectCollision>();  // a silent relay beside it changes nothing
        ObjectCollision& relay = Collision(r.tags);
        IntoCapsule();
        EXPECT_EQ(Steps(2), r.expected);
        Park();
        EXPECT_EQ(Steps(1), r.expected.empty() ? Log{} : Log{"exit"});
        // Destroys the object with both of its relays. Otherwise the relay of this row would go on
        // writing to the log during the next one.
        DestroyImmediate(&relay.GetSceneObject());
        relayObject = SceneObject::Create("Relay");
        relayObject->AddComponent<CapsuleCollider>();
        host.PhysicsFrames(1);
    }
}

TEST_F(Relays, AOneTimeRelayDiesOnItsFirstAcceptedContactEvenUnheard) {
    ObjectCollision& relay = Collision({"Player"});
    relay.SetIsOneTimeUse(true);
    // The stranger keeps its default tag and touches the capsule from the other side, so its
    // contact is real and is turned down for the tag alone.
    SceneObject* stranger = SceneObject::Create("Stranger");
    stranger->AddComponent<Rigidbody>()->SetUseGravity(false);
    stranger->AddComponent<CapsuleCollider>();
    stranger->GetTransform().SetPosition({-0.6f, 0, 0});
    EXPECT_EQ(Steps(2), Log{}) << "an untagged contact is rejected";
    EXPECT_FALSE(relay.IsDead()) << "and does not use the relay up";
    DestroyImmediate(stranger);

    IntoCapsule();
    // Three steps would give an enter and two stays from a lasting relay. This one is dead after
    // the enter, so the stays are missing.
    EXPECT_EQ(Steps(3), Log{"enter"});
    EXPECT_TRUE(relay.IsDead());
    Park();
    EXPECT_EQ(Steps(1), Log{}) << "not even the end of the contact that killed it";
    IntoCapsule();
    EXPECT_EQ(Steps(2), Log{});

    // Nobody subscribes to this relay. It must still die on its first accepted contact, so being
    // used up cannot depend on having a listener.
    auto* unheard = SceneObject::Create("Unheard");
    unheard->GetTransform().SetPosition({0, 0, 40});
    unheard->AddComponent<CapsuleCollider>();
    auto* lonely = unheard->AddComponent<ObjectCollision>();
    lonely->SetValidTags({"Player"});
    lonely->SetIsOneTimeUse(true);
    visitor->GetTransform().SetPosition({0.6f, 0, 40});
    host.PhysicsFrames(2);
    EXPECT_TRUE(lonely->IsDead());
}

TEST_F(Relays, ATriggerRelaysEnterStayAndLeave) {
    Trigger({"Player"});
    IntoVolume();
    // One enter for the first step inside, then one stay for each further step.
    EXPECT_EQ(Steps(3), (Log{"enter", "stay", "stay"}));
    Park();
    EXPECT_EQ(Steps(1), Log{"exit"});
}

TEST_F(Relays, ADeadTriggerRelaysNothingMoreForAnObjectAlreadyInside) {
    ObjectTrigger& relay = Trigger({"Player"});
    IntoVolume();
    // The result is ignored: these steps only get the visitor inside and reported before the relay
    // is switched to dead by hand.
    Steps(2);
    relay.SetDead();
    EXPECT_EQ(Steps(2), Log{});
    Park();
    EXPECT_EQ(Steps(1), Log{});
}

TEST_F(Relays, ASwitchedOffTriggerLosesWhatHappensMeanwhileAndStaysResumeWhenBackOn) {
    ObjectTrigger& relay = Trigger({"Player"});
    relay.SetIsAllowedToCheckTrigger(false);
    IntoVolume();
    EXPECT_EQ(Steps(2), Log{}) << "the entry is lost";
    relay.SetIsAllowedToCheckTrigger(true);
    // The missed enter is not made up for, so a listener can get a stay, or later an exit, without
    // an enter before it.
    EXPECT_EQ(Steps(1), Log{"stay"}) << "the next step finds the visitor still inside";
    relay.SetIsAllowedToCheckTrigger(false);
    Park();
    EXPECT_EQ(Steps(1), Log{}) << "the leave is lost too";
}

}  // namespace

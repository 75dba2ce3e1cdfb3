// Observer lists.
#include <gtest/gtest.h>

#include <memory>

#include "CoreProbes.h"
#include "platform/Event.h"
#include "platform/Registry.h"
#include "runtime/core/Host.h"
#include "support/AllocCounter.h"

namespace {

// Component whose handlers log what they hear and can change the event from inside a raise. Each
// action runs only if its pointer is set; log and event must be set before the first raise, which
// Make does.
class Hearer final : public Component {
public:
    static void Describe(TypeBuilder<Hearer>&) {}
    std::string name;
    std::vector<std::string>* log = nullptr;
    Event<int>* event = nullptr;
    Hearer* toUnsubscribe = nullptr;
    Hearer* toSubscribe = nullptr;
    Hearer* toDestroy = nullptr;

    // Logs before acting, so a hearer's own entry comes ahead of whatever its action causes. The
    // actions repeat on each raise until the test clears the pointers.
    void OnValue(int v) {
        log->push_back(name + std::to_string(v));
        if (toUnsubscribe) event->Unsubscribe(toUnsubscribe, &Hearer::OnValue);
        if (toSubscribe) event->Subscribe(toSubscribe, &Hearer::OnValue);
        if (toDestroy) DestroyImmediate(&toDestroy->GetSceneObject());
    }
    // Same signature as OnValue, so tests can show that a subscription is matched by method as
    // well as by owner.
    void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
};
REGISTER_COMPONENT(Hearer);

class Events : public ::testing::Test {
protected:
    Hearer* Make(const char* name) {
        Hearer* h = SceneObject::Create(name)->AddComponent<Hearer>();
        h->name = name;
        h->log = &log;
        h->event = &event;
        return h;
    }
    Host host{HostOptions::Headless()};
    Event<int> event;
    std::vector<std::string> log;
};

TEST_F(Events, SubscribersRunInSubscriptionOrderAndTwiceMeansTwice) {
    Hearer* a = Make("a");
    Hearer* b = Make("b");
    event.Subscribe(b, &Hearer::OnValue);
    event.Subscribe(a, &Hearer::OnValue);
    event.Subscribe(b, &Hearer::OnValue);
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "b1"}));
    event.Unsubscribe(b, &Hearer::OnValue);
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"})) << "unsubscribing removes one, the earliest";
}

TEST_F(Events, UnsubscribingTakesOutByOwnerAndMethod) {
    Hearer* a = Make("a");
    Hearer* b = Make("b");
    event.Subscribe(a, &Hearer::OnValue);
    event.Subscribe(a, &Hearer::OnOther);
    event.Subscribe(b, &Hearer::OnValue);
    // Leaves a's other subscription in place, since owner and method must both match.
    event.Unsubscribe(a, &Hearer::OnValue);
    event.Unsubscribe(b, &Hearer::OnOther);  // never subscribed: nothing happens
    event.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"aother3", "b3"}));
}

TEST_F(Events, ARaiseWalksTheListAsItStoodWhenItBegan) {
    Hearer* a = Make("a");
    Hearer* b = Make("b");
    Hearer* c = Make("c");
    a->toUnsubscribe = b;
    a->toSubscribe = c;
    event.Subscribe(a, &Hearer::OnValue);
    event.Subscribe(b, &Hearer::OnValue);
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"})) << "b still heard it, c not yet";
    // Without this the second raise would subscribe c again, and a third would reach it twice.
    a->toUnsubscribe = a->toSubscribe = nullptr;
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "c2"}));
}

TEST_F(Events, ADestroyedOwnerIsSkippedAndDropped) {
    Hearer* a = Make("a");
    Hearer* b = Make("b");
    Hearer* c = Make("c");
    a->toDestroy = b;  // destroyed during the raise, before its turn
    event.Subscribe(a, &Hearer::OnValue);
    event.Subscribe(b, &Hearer::OnValue);
    event.Subscribe(c, &Hearer::OnValue);
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1"}));
    // Three were subscribed, and b's entry went with its owner. Further down, the count drops for
    // c without another raise.
    EXPECT_EQ(event.Count(), 2);
    DestroyImmediate(&c->GetSceneObject());
    EXPECT_EQ(event.Count(), 1);
}

TEST_F(Events, CallablesAreTakenOutByTheirIdAndDieWithTheirOwner) {
    Hearer* owner = Make("owner");
    int total = 0;
    const SubscriptionId free = event.Subscribe([&](int v) { total += v; });
    // Tied to owner, so it needs no id: destroying the owner ends it. A raise of 1 adds 1 + 100 =
    // 101, so the total tells which of the two callables ran.
    event.Subscribe([&](int v) { total += 100 * v; }, owner);
    event.Raise(1);
    EXPECT_EQ(total, 101);
    event.Unsubscribe(free);
    DestroyImmediate(&owner->GetSceneObject());
    event.Raise(1);
    EXPECT_EQ(total, 101);
}

TEST_F(Events, RaisingAllocatesNothing) {
    std::vector<Hearer*> hearers;
    std::vector<std::string> big;
    // Room for the ten entries of one raise, and clear keeps it, so the log itself does not
    // allocate inside the measured part.
    big.reserve(64);
    for (int i = 0; i < 10; ++i) {
        Hearer* h = Make("h");
        h->log = &big;
        event.Subscribe(h, &Hearer::OnOther);
    }
    Event<int> empty;
    const AllocScope scope;
    for (int i = 0; i < 5; ++i) {
        big.clear();
        event.Raise(i);
        empty.Raise(i);
    }
    // The handlers' own strings fit the small-string buffer; the raise itself must add nothing.
    EXPECT_EQ(scope.Allocations(), 0u);
}

// The list goes away under its walk, as when a handler ends what holds it.
TEST_F(Events, ARaiseFinishesAsItBeganWhenAHandlerDestroysTheList) {
    auto own = std::make_unique<Event<int>>();
    Hearer* a = Make("a");
    Hearer* b = Make("b");
    own->Subscribe([&](int v) {
        log.push_back("gone" + std::to_string(v));
        own.reset();
    });
    own->Subscribe(a, &Hearer::OnValue);
    own->Subscribe(b, &Hearer::OnValue);
    // The first handler empties own in the middle of the raise, so the call goes through a
    // reference. That reference dangles afterwards; only the log may be looked at.
    Event<int>& list = *own;
    list.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"gone4", "a4", "b4"}));
}

TEST_F(Events, ANestedRaiseSeesWhatTheOuterOneChanged) {
    Hearer* a = Make("a");
    Hearer* b = Make("b");
    Hearer* c = Make("c");
    bool nested = false;
    event.Subscribe(
        [&](int v) {
            // The inner raise calls this same handler again; the flag makes it return at once,
            // which stops endless recursion and keeps the later raise of 5 from changing the list.
            if (nested) return;
            nested = true;
            event.Unsubscribe(b, &Hearer::OnValue);
            event.Subscribe(c, &Hearer::OnValue);
            event.Raise(v + 1);
        },
        a);
    event.Subscribe(b, &Hearer::OnValue);
    // The inner raise of 2 runs to its end inside the first handler, so c2 is logged before the
    // outer walk gets to b with 1.
    event.Raise(1);
    // The inner raise began after b left and c came; the outer one walks the list it began with.
    EXPECT_EQ(log, (std::vector<std::string>{"c2", "b1"}));
    log.clear();
    event.Raise(5);
    EXPECT_EQ(log, (std::vector<std::string>{"c5"}));
    EXPECT_EQ(event.Count(), 2);
}

// Food, relays and characters subscribe and leave all through a level: the first few subscribers
// of a list take no memory, and a list keeps what it grew to.
TEST_F(Events, SubscribingAllocatesNothingForTheFirstFewAndNothingOnceGrown) {
    std::vector<Hearer*> hearers;
    // Made up front, so that creating objects is not counted by the scopes below.
    for (int i = 0; i < 8; ++i) hearers.push_back(Make("h"));
    {
        Event<int> fresh;
        const AllocScope scope;
        for (int i = 0; i < 3; ++i) fresh.Subscribe(hearers[i], &Hearer::OnOther);
        // Leaving and coming back with three entries at most must reuse the room, not spill over
        // to the heap.
        fresh.Unsubscribe(hearers[1], &Hearer::OnOther);
        fresh.Subscribe(hearers[1], &Hearer::OnOther);
        EXPECT_EQ(scope.Allocations(), 0u);
        EXPECT_EQ(fresh.Count(), 3);
    }
    for (Hearer* h : hearers) event.Subscribe(h, &Hearer::OnOther);
    // Growing to eight and emptying again sets up the second case: the list has no subscribers but
    // keeps its storage, so the next round fits.
    for (Hearer* h : hearers) event.Unsubscribe(h, &Hearer::OnOther);
    const AllocScope scope;
    for (Hearer* h : hearers) event.Subscribe(h, &Hearer::OnOther);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(event.Count(), 8);
}

}  // namespace

#pragma once
// Small scenes for the physics tests: bodies and colliders built in code on a real host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "runtime/core/Host.h"

namespace physics_test {

// Records every contact and trigger report its object receives, in order.
class ContactProbe final : public Component {
public:
    static void Describe(TypeBuilder<ContactProbe>&) {}

    struct Heard {
        std::string what;  // "begin", "persist", "end", "enter", "stay", "leave"
        SceneObject* other = nullptr;
        ContactReport report;  // solid contacts only
    };
    std::vector<Heard> heard;
    bool recording = true;  // off where a test counts allocations
    // Runs after a begin or enter has been recorded (a handler that destroys or creates things).
    std::function<void(SceneObject& other)> onBegin;

    int Count(const std::string& what) const;
    const Heard* Last(const std::string& what) const;
    void Clear() { heard.clear(); }

protected:
    void OnContactBegin(const ContactReport& r) override;
    void OnContactPersist(const ContactReport& r) override { Record({"persist", r.other, r}); }
    void OnContactEnd(const ContactReport& r) override { Record({"end", r.other, r}); }
    void OnTriggerEnter(SceneObject& other) override;
    void OnTriggerStay(SceneObject& other) override { Record({"stay", &other, {}}); }
    void OnTriggerLeave(SceneObject& other) override { Record({"leave", &other, {}}); }

private:
    void Record(Heard h) {
        if (recording) heard.push_back(std::move(h));
    }
};

// Names parameterised cases after their `name` field.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

// A host without a store, stepping at the default 0.02 s.
class PhysicsTest : public ::testing::Test {
protected:
    Host host{HostOptions::Headless()};
    const float step = host.PhysicsStep();
};

struct Made {
    SceneObject* object;
    Rigidbody* body;  // null for a static collider
    Collider* collider;
    ContactProbe* probe;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A body without gravity (unless asked), so that only what a test does moves it.
Made MakeCapsuleBody(const char* name, Vec3 position, float radius = 0.5f, float height = 2.0f,
                     bool gravity = false);
Made MakeSphereBody(const char* name, Vec3 position, float radius = 0.5f, bool trigger = false);
Made MakeStaticBox(const char* name, Vec3 position, Vec3 size, bool trigger = false);
Made MakeStaticSphere(const char* name, Vec3 position, float radius, bool trigger = false);

}  // namespace physics_test

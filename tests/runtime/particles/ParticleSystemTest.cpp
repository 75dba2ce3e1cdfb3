// Particle effects: playing, stopping, rewinding, CPU simulation and self-destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Particles.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/core/RandomSource.h"

namespace {

// A puff of dust: 5 particles at once, nothing after, over before a second is up.
void Puff(ParticleSystem& p) {
    // The finishing tests run ten 0.1 s frames, so duration (0.5 s) and lifetime (0.3 s) must
    // together stay under one second for them to hold.
    p.duration = 0.5f;
    p.burstCount = 5;
    p.emissionRate = 0.0f;
    p.startLifetime = 0.3f;
    p.startSpeed = 2.0f;
}

// GoogleTest builds a new fixture for each test, so each gets its own headless Host and steps it
// explicitly with host.Frame or host.Frames.
class ParticleTest : public ::testing::Test {
protected:
    // Made in a batch so the settings are in place before it plays on creation.
    ParticleSystem* Make(void (*setup)(ParticleSystem&), bool playOnAwake = true) {
        host.World().BeginBatch();
        ParticleSystem* p = SceneObject::Create("Dust")->AddComponent<ParticleSystem>();
        // setup is a plain function pointer, so a lambda passed here cannot capture. A value that
        // varies within a test is set on the returned pointer instead, before the first frame.
        setup(*p);
        // Written after setup, so the argument wins over whatever setup stored in playOnAwake.
        p->playOnAwake = playOnAwake;
        host.World().EndBatch();
        // A raw pointer that does not follow the object's life: tests that watch for destruction
        // hold a Ref instead.
        return p;
    }

    Host host{HostOptions::Headless()};
};

TEST_F(ParticleTest, ABurstIsThrownFromTheObjectAndMoves) {
    ParticleSystem* p = Make(Puff);
    // The effect plays already, but its burst comes with the first frame, so a position and spread
    // set now still apply. Zero spread makes the direction exact, which lets the velocity be
    // compared with EXPECT_EQ.
    p->GetTransform().SetPosition({1, 0, 2});
    p->spreadAngle = 0.0f;
    host.Frame(0.1f);
    ASSERT_EQ(p->Particles().size(), 5u);
    for (const Particle& particle : p->Particles()) {
        EXPECT_EQ(particle.position, Vec3(1, 0, 2));
        EXPECT_EQ(particle.velocity, Vec3(0, 2, 0)) << "straight up the object's up axis";
    }
    // The frame that throws the particles leaves them at their start; the next one moves them by 2
    // x 0.1 = 0.2 and brings their age to 0.1.
    host.Frame(0.1f);
    for (const Particle& particle : p->Particles()) {
        EXPECT_EQ(particle.position, Vec3(1, 0.2f, 2));
        EXPECT_FLOAT_EQ(particle.age, 0.1f);
    }
}

TEST_F(ParticleTest, ParticlesStayInsideTheirCone) {
    ParticleSystem* p = Make([](ParticleSystem& s) {
        Puff(s);
        s.burstCount = 50;
        s.spreadAngle = 30.0f;
    });
    // Tilts the object's up axis a quarter turn away from the world's, so a cone that ignored the
    // rotation would miss the 30 degree limit by far.
    p->GetTransform().SetRotation(Quat::Euler(90, 0, 0));
    const Vec3 axis = p->GetTransform().Up();
    host.Frame(0.05f);
    ASSERT_EQ(p->Particles().size(), 50u);
    float widest = 0.0f;
    for (const Particle& particle : p->Particles()) {
        EXPECT_NEAR(particle.velocity.Length(), 2.0f, 1e-4f);
        widest = std::max(widest, Vec3::Angle(particle.velocity, axis));
    }
    EXPECT_LE(widest, 30.0f + 1e-3f);
    EXPECT_GT(widest, 10.0f) << "spread over the cone, not along its axis";
}

TEST_F(ParticleTest, EmissionFollowsTheRateAndTheCap) {
    ParticleSystem* p = Make([](ParticleSystem& s) {
        s.duration = 10.0f;
        s.emissionRate = 20.0f;
        s.startLifetime = 5.0f;
        s.maxParticles = 15;
    });
    // 5 frames x 0.1 s x 20 per second = 10 particles. The next five frames would bring 20, and
    // the cap holds them at 15. With a lifetime of 5 s none dies meanwhile, and the exact 10 also
    // relies on the default settings adding no burst.
    host.Frames(5, 0.1f);
    EXPECT_EQ(p->Particles().size(), 10u);
    host.Frames(5, 0.1f);
    EXPECT_EQ(p->Particles().size(), 15u) << "never more than the cap";
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* p = Make(Puff);
    host.Frame(0.1f);
    // Particles are born in the first frame at age 0, whatever its length, so the ages here run 0,
    // 0.15 and then 0.35, which is past the 0.3 s lifetime.
    host.Frame(0.15f);
    EXPECT_EQ(p->Particles().size(), 5u) << "0.15 s old, 0.3 s to live";
    host.Frame(0.2f);
    EXPECT_TRUE(p->Particles().empty());
}

TEST_F(ParticleTest, AShotEffectFinishesByItselfAndALoopingOneGoesOn) {
    for (const bool looping : {false, true}) {
        ParticleSystem* p = Make([](ParticleSystem& s) { Puff(s); });
        // Set after Make because the setup function cannot capture the loop variable; no frame has
        // run yet, so it counts from the start.
        p->looping = looping;
        host.Frames(10, 0.1f);
        EXPECT_EQ(p->IsPlaying(), looping);
        EXPECT_EQ(p->IsAlive(), looping);
    }
}

TEST_F(ParticleTest, StopEndsEmissionButLetsParticlesLiveOut) {
    ParticleSystem* p = Make([](ParticleSystem& s) {
        Puff(s);
        // Looping with a steady rate keeps the effect emitting, 50 x 0.1 = 5 per frame, so new
        // particles after Stop would show in the count.
        s.looping = true;
        s.emissionRate = 50.0f;
    });
    host.Frame(0.1f);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsAlive());
    const size_t left = p->Particles().size();
    // The oldest particles reach 0.1 s here, too young to die, so an equal count means none was
    // added. Three more frames bring them to 0.4 s, past their 0.3 s.
    host.Frame(0.1f);
    EXPECT_EQ(p->Particles().size(), left) << "no new ones";
    host.Frames(3, 0.1f);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleTest, ClearRemovesTheParticlesNow) {
    ParticleSystem* p = Make(Puff);
    host.Frame(0.1f);
    // No frame runs between Clear and the check, and the particles are far from their 0.3 s, so it
    // is Clear that empties the list.
    p->Clear();
    EXPECT_TRUE(p->Particles().empty());
}

// The game's way to replay an effect: activate, rewind, play.
TEST_F(ParticleTest, RewindAndPlayStartsAnEffectOverFromTheBeginning) {
    ParticleSystem* p = Make(Puff, false);
    host.Frame(0.1f);
    EXPECT_TRUE(p->Particles().empty()) << "waits to be played";
    p->Play();
    host.Frame(0.1f);
    EXPECT_EQ(p->Particles().size(), 5u);
    // The first five are still alive, so a restart that threw a second burst would show 10 here.
    p->Play();
    host.Frame(0.1f);
    EXPECT_EQ(p->Particles().size(), 5u) << "playing again while it plays changes nothing";
    p->Rewind();
    EXPECT_TRUE(p->Particles().empty());
    EXPECT_EQ(p->PlaybackTime(), 0.0f);
    EXPECT_TRUE(p->IsPaused());
    host.Frame(0.1f);
    EXPECT_TRUE(p->Particles().empty()) << "a rewound effect waits at time 0";
    p->Play();
    host.Frame(0.1f);
    EXPECT_EQ(p->Particles().size(), 5u) << "the burst again";
    // Age 0 shows that these are newly thrown particles, not the earlier ones brought back.
    EXPECT_FLOAT_EQ(p->Particles()[0].age, 0.0f);
}

TEST_F(ParticleTest, SimulateJumpsAheadAndHolds) {
    ParticleSystem* p = Make([](ParticleSystem& s) {
        s.duration = 10.0f;
        s.emissionRate = 10.0f;
        s.startLifetime = 5.0f;
    });
    // Simulate advances the effect without a host frame: 1 s x 10 per second gives about 10
    // particles, give or take one at the boundary. It then leaves the effect paused, so the three
    // frames below add nothing until Play.
    p->Simulate(1.0f);
    EXPECT_TRUE(p->IsPaused());
    EXPECT_NEAR(p->PlaybackTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(static_cast<float>(p->Particles().size()), 10.0f, 1.0f);
    const size_t count = p->Particles().size();
    host.Frames(3, 0.1f);
    EXPECT_EQ(p->Particles().size(), count);
    p->Play();
    host.Frame(0.5f);
    EXPECT_GT(p->Particles().size(), count) << "goes on from where it was";
}

TEST_F(ParticleTest, ControlReachesChildEffects) {
    ParticleSystem* parent = Make(Puff, false);
    // The child needs its own batch so that playOnAwake is already off when creation completes.
    // Otherwise it could start by itself, and IsPlaying below would not prove that the parent's
    // Play reached it.
    host.World().BeginBatch();
    ParticleSystem* child =
        SceneObject::Create("Sparks", &parent->GetTransform())->AddComponent<ParticleSystem>();
    Puff(*child);
    child->playOnAwake = false;
    host.World().EndBatch();
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    host.Frame(0.1f);
    EXPECT_EQ(child->Particles().size(), 5u);
    // Passing false limits the call to the parent itself. IsPlaying without an argument takes the
    // children into account, so it stays true until they are done as well.
    parent->Stop(false);
    EXPECT_TRUE(parent->IsPlaying()) << "the child still plays";
    EXPECT_FALSE(parent->IsPlaying(false));
    parent->Rewind();
    EXPECT_TRUE(child->Particles().empty());
}

TEST_F(ParticleTest, AnEffectInstanceDestroysItselfWhenDone) {
    SceneObject* effect = Templates::Create("ParticleTestDeathPuff");
    auto* system = effect->AddComponent<ParticleSystem>();
    Puff(*system);
    system->stopAction = ParticleStopAction::Destroy;
    // A Ref turns false when its object is destroyed, so it can be tested after the effect has
    // removed itself.
    const Ref<SceneObject> instance = Instantiate(*effect, {3, 0, 0}, Quat::Identity());
    host.Frame(0.1f);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->GetComponent<ParticleSystem>()->Particles().size(), 5u);
    host.Frames(10, 0.1f);
    EXPECT_FALSE(instance) << "gone once its last particle died";
    EXPECT_TRUE(Templates::Find("ParticleTestDeathPuff")) << "the template never plays";
}

TEST_F(ParticleTest, AnEffectThatWasNeverPlayedIsNotDestroyed) {
    ParticleSystem* p = Make(
        [](ParticleSystem& s) {
            Puff(s);
            s.stopAction = ParticleStopAction::Destroy;
        },
        false);
    const Ref<ParticleSystem> watched = p;
    // One second is longer than a played Puff lasts, so a stop action that fired without any play
    // would have destroyed the effect by now.
    host.Frames(10, 0.1f);
    EXPECT_TRUE(watched);
}

TEST_F(ParticleTest, ADisablingEffectSwitchesItsObjectOffAndReplaysWhenSwitchedOn) {
    ParticleSystem* p = Make([](ParticleSystem& s) {
        Puff(s);
        s.stopAction = ParticleStopAction::Disable;
    });
    host.Frames(10, 0.1f);
    EXPECT_FALSE(p->GetSceneObject().ActiveSelf());
    // No Play call follows: switching the object on starts the effect again, and the next frame
    // throws a fresh burst.
    p->GetSceneObject().SetActive(true);
    host.Frame(0.1f);
    EXPECT_EQ(p->Particles().size(), 5u);
}

TEST_F(ParticleTest, EffectsDrawNothingFromTheGamesRandomNumbers) {
    // Compared as a difference, since draws made before this point may already have been counted.
    const uint64_t before = RandomSource::DrawCount();
    Make([](ParticleSystem& s) {
        Puff(s);
        s.burstCount = 20;
    });
    host.Frames(3, 0.1f);
    EXPECT_EQ(RandomSource::DrawCount(), before);
}

}  // namespace

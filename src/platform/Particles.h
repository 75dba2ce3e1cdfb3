#pragma once

// Particle effects, simulated on the CPU every frame (positions, velocities, ages) and drawn by
// the app from Particles(). Play, Stop, Clear and Simulate act on the effect's child systems too,
// so a dust puff made of several systems is driven as one.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

template <class C>
class TypeBuilder;

struct Particle {
    Vec3 position;  // world space: particles stay where they were thrown when the emitter moves
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Rgba color = Rgba::White();
};

// What an effect does to its object once it has finished (stopped and every particle gone).
enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem : public Component {
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    // Starts emitting: a stopped effect starts over at time 0, a paused one goes on from its time.
    void Play(bool withChildren = true);
    // Stops emitting; the particles out live their lives.
    void Stop(bool withChildren = true);
    // Removes every particle; emission goes on if playing.
    void Clear(bool withChildren = true);
    // Restarts at time 0, runs `seconds` of the effect at once and leaves it paused there
    // (Simulate(0) rewinds). Play() then goes on from that point.
    void Simulate(float seconds, bool withChildren = true);
    void Rewind(bool withChildren = true) { Simulate(0.0f, withChildren); }

    // From Play until it has finished by itself; false once stopped.
    bool IsPlaying(bool withChildren = true) const;
    bool IsEmitting() const { return _emitting && !_paused; }
    bool IsPaused() const { return _paused; }
    // Still emitting or showing particles.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float PlaybackTime() const { return _time; }
    std::span<const Particle> Particles() const { return _particles; }
    // A kept copy reused takes its buffers' room back (see RebuildInPlace), not their entries.
    std::vector<Particle> ReleaseBuffers() { return std::move(_particles); }
    void AdoptBuffers(std::vector<Particle> particles) {
        particles.clear();
        _particles = std::move(particles);
    }

    // ---- settings (data fields)
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 1.0f;
    Rgba startColor = Rgba::White();
    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles thrown at the start of every cycle
    int maxParticles = 100;
    float gravityModifier = 0.0f;
    // Particles leave along the object's up axis, spread over a cone of this half angle (degrees).
    float spreadAngle = 25.0f;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Fixes the effect's own random sequence; 0 takes one from the object, so copies differ.
    int seed = 0;

protected:
    void OnCreate() override;
    void OnCopied(const Component& original) override;
    void OnFrame() override;
    void OnActiveInHierarchyChanged(bool active) override;

private:
    void ReserveParticles();
    template <class Act>
    void ForEach(bool withChildren, Act act);
    template <class Test>
    bool AnyOf(bool withChildren, Test test) const;

    void PlaySelf();
    void Restart();
    void SimulateSelf(float seconds);
    bool SelfPlaying() const { return (_emitting || _finishedByItself) && !_paused; }
    bool SelfAlive() const { return _emitting || !_particles.empty(); }
    void Advance(float dt);
    void Emit(int count);
    Vec3 RandomDirection();
    float NextRandom();
    void FinishIfDone();

    std::vector<Particle> _particles;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    bool _emitting = false;
    bool _paused = false;
    bool _burstDue = false;
    bool _finishedByItself = false;  // emission ran out (not stopped) and particles remain
    bool _played = false;            // the stop action waits for an effect that has played
    uint32_t _random = 0;
};

#include <algorithm>
#include <cmath>

#include "platform/Particles.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

template <>
struct EnumNames<ParticleStopAction> {
    static constexpr std::pair<ParticleStopAction, const char*> values[] = {
        {ParticleStopAction::None, "None"},
        {ParticleStopAction::Disable, "Disable"},
        {ParticleStopAction::Destroy, "Destroy"}};
};

REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float Gravity = -9.81f;
// Simulate() runs long spans in steps of this size, so emission and motion integrate as in play.
constexpr float SimulateStep = 1.0f / 60.0f;
}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("duration", &ParticleSystem::duration).Range(1e-3, 1e6);
    type.Field("looping", &ParticleSystem::looping);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("startLifetime", &ParticleSystem::startLifetime).Range(0, 1e6);
    type.Field("startSpeed", &ParticleSystem::startSpeed);
    type.Field("startSize", &ParticleSystem::startSize).Range(0, 1e6);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field("emissionRate", &ParticleSystem::emissionRate).Range(0, 1e6);
    type.Field("burstCount", &ParticleSystem::burstCount).Range(0, 1e6);
    type.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, 1e6);
    type.Field("gravityModifier", &ParticleSystem::gravityModifier);
    type.Field("spreadAngle", &ParticleSystem::spreadAngle).Range(0, 180);
    type.Field("stopAction", &ParticleSystem::stopAction);
    type.Field("seed", &ParticleSystem::seed);
}

template <class Act>
void ParticleSystem::ForEach(bool withChildren, Act act) {
    if (!withChildren) {
        act(*this);
        return;
    }
    // Walked in place rather than listed: eating a food plays its effect, and that allocates nothing.
    GetSceneObject().VisitSubtree(true, [&](const SceneObject& o) {
        for (const auto& c : o.Components())
            if (auto* s = dynamic_cast<ParticleSystem*>(c.get()); s && !s->IsDestroyed()) act(*s);
        return true;
    });
}

template <class Test>
bool ParticleSystem::AnyOf(bool withChildren, Test test) const {
    if (!withChildren) return test(*this);
    bool found = false;
    GetSceneObject().VisitSubtree(true, [&](const SceneObject& o) {
        for (const auto& c : o.Components())
            if (const auto* s = dynamic_cast<const ParticleSystem*>(c.get());
                s && !s->IsDestroyed() && test(*s))
                found = true;
        return !found;
    });
    return found;
}

namespace {
// Buffers are sized when a system is made, so emitting allocates nothing; data asking for more
// than this many grows its buffer on first use instead of taking the memory up front.
constexpr int ReservedParticles = 1024;
}  // namespace

void ParticleSystem::ReserveParticles() {
    _particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, ReservedParticles)));
}

// A copy sizes its buffer as it is made: one under an inactive object (crumbs shown when food is
// eaten) is created only when shown, in the middle of play.
void ParticleSystem::OnCopied(const Component& /*original*/) {
    ReserveParticles();
}

void ParticleSystem::OnCreate() {
    ReserveParticles();
    const ObjectHandle h = Handle();
    _random = seed != 0 ? static_cast<uint32_t>(seed) : (h.index * 2654435761u) ^ (h.generation * 40503u);
    if (_random == 0) _random = 0x9e3779b9u;
    if (playOnAwake) PlaySelf();
}

// Coming back to life replays an effect that plays on its own, from the start.
void ParticleSystem::OnActiveInHierarchyChanged(bool active) {
    if (!active || !playOnAwake) return;
    _emitting = false;
    _finishedByItself = false;
    _paused = false;
    _particles.clear();
    PlaySelf();
}

void ParticleSystem::OnFrame() {
    if (_paused) return;
    Advance(::Time::DeltaTime());
    FinishIfDone();
}

// ---- control ---------------------------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        s._emitting = false;
        s._finishedByItself = false;
        s._paused = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
    ForEach(withChildren, [seconds](ParticleSystem& s) { s.SimulateSelf(seconds); });
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
    return AnyOf(withChildren, [](const ParticleSystem& s) { return s.SelfPlaying(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    return AnyOf(withChildren, [](const ParticleSystem& s) { return s.SelfAlive(); });
}

// A playing effect keeps playing (like a dust puff still fading); a paused one resumes.
void ParticleSystem::PlaySelf() {
    _paused = false;
    _played = true;
    if (_emitting || _finishedByItself) return;
    Restart();
}

void ParticleSystem::Restart() {
    _time = 0.0f;
    _emitCarry = 0.0f;
    _burstDue = true;
    _emitting = true;
    _finishedByItself = false;
}

void ParticleSystem::SimulateSelf(float seconds) {
    _particles.clear();
    Restart();
    _paused = false;
    for (float left = seconds; left > 0.0f; left -= SimulateStep) Advance(std::min(left, SimulateStep));
    _paused = true;
}

// ---- simulation ------------------------------------------------------------------------------------

void ParticleSystem::Advance(float dt) {
    std::erase_if(_particles, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    const Vec3 gravity(0.0f, Gravity * gravityModifier, 0.0f);
    for (Particle& p : _particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    if (!_emitting) return;
    if (_burstDue) {
        _burstDue = false;
        Emit(burstCount);
    }
    _emitCarry += emissionRate * dt;
    const float whole = std::floor(_emitCarry);
    _emitCarry -= whole;
    Emit(static_cast<int>(whole));
    _time += dt;
    if (_time < duration) return;
    if (looping) {
        _time = std::fmod(_time, duration);
        _burstDue = true;
    } else {
        _time = duration;
        _emitting = false;
        _finishedByItself = true;
    }
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(_particles.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = rotation * RandomDirection() * startSpeed;
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        _particles.push_back(p);
    }
}

// Uniform over the cone's cap: cos(theta) uniform in [cos(spread), 1].
Vec3 ParticleSystem::RandomDirection() {
    const float cosSpread = std::cos(spreadAngle * Deg2Rad);
    const float cosTheta = 1.0f - NextRandom() * (1.0f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextRandom() * 2.0f * Pi;
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

// The effect's own generator, so effects never consume the game's random draws.
float ParticleSystem::NextRandom() {
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) / 16777216.0f;
}

void ParticleSystem::FinishIfDone() {
    if (SelfAlive()) return;
    _finishedByItself = false;
    if (!_played || IsAlive(true)) return;
    _played = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetSceneObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            ::Destroy(&GetSceneObject());
            break;
    }
}

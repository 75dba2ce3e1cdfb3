/*
 * Gives components their default steps and passes their timed calls and routines to the current
 * world's scheduler, which needs a running host.
 */
#include "platform/Component.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "runtime/core/ObjectWorld.h"

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _sceneObject->GetTransform();
}

// The empty steps tell the frame loop that this type takes no such step.
void Component::OnPhysicsStep() {
    // RunStep reads this bit after the call and drops the component and its type from that step,
    // so an override must not call the base version.
    _declinedSteps |= ObjectWorld::StepBit(ObjectWorld::StepKind::PhysicsStep);
}

void Component::OnFrame() {
    _declinedSteps |= ObjectWorld::StepBit(ObjectWorld::StepKind::Frame);
}

void Component::OnAfterFrame() {
    _declinedSteps |= ObjectWorld::StepBit(ObjectWorld::StepKind::AfterFrame);
}

bool Component::IsActiveAndCreated() const {
    return ObjectWorld::IsLive(*this);
}

void Component::ScheduleCall(std::function<void(Component&)> call, float delay, const char* name) {
    // The scheduler takes an absolute time: a delay of 0.5 asked for at 2.0 is due at 2.5.
    ObjectWorld::Current().Scheduling().Schedule(*this, std::move(call), Time::TimeSinceStart() + delay,
                                                 name);
}

void Component::CancelInvokes() {
    ObjectWorld::Current().Scheduling().CancelScheduled(*this);
}

RoutineId Component::StartRoutine(std::function<bool()> step) {
    return ObjectWorld::Current().Scheduling().StartRoutine(*this, std::move(step));
}

void Component::StopRoutine(RoutineId id) {
    ObjectWorld::Current().Scheduling().StopRoutine(id);
}

void Component::StopAllRoutines() {
    ObjectWorld::Current().Scheduling().StopRoutines(*this);
}

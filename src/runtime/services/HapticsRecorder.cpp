/*
 * Routes Haptics::Pulse to the current host's recorder, which notes the kind before passing it to
 * any output; without a host or recorder the pulse is dropped.
 */
#include "runtime/services/HapticsRecorder.h"

#include "runtime/core/Host.h"
#include "runtime/services/HapticsOutput.h"
#include "runtime/services/RecordingRoom.h"

REGISTER_RUNTIME_SYSTEM(HapticsRecorder, 900);

void HapticsRecorder::Pulse(HapticKind kind) {
    AppendWithinRoom(_pulses, ReservedEntries, kind);
    if (_output) _output->Pulse(kind);
}

void Haptics::Pulse(HapticKind kind) {
    if (!Host::HasCurrent()) return;
    if (HapticsRecorder* recorder = Host::Current().System<HapticsRecorder>()) recorder->Pulse(kind);
}

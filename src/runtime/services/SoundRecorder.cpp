/*
 * Passes Audio::Play to the current host's recorder, or drops it when there is none.
 */
#include "runtime/services/SoundRecorder.h"

#include "platform/Audio.h"
#include "runtime/core/Host.h"
#include "runtime/services/RecordingRoom.h"
#include "runtime/services/SoundOutput.h"

REGISTER_RUNTIME_SYSTEM(SoundRecorder, 900);

void SoundRecorder::Play(std::string_view soundName) {
    // With 1024 names stored, the oldest 512 go first, leaving 513 after this one.
    AppendWithinRoom(_played, ReservedEntries, soundName);
    if (_output) _output->Play(soundName);
}

void Audio::Play(std::string_view soundName) {
    if (!Host::HasCurrent()) return;
    if (SoundRecorder* recorder = Host::Current().System<SoundRecorder>()) recorder->Play(soundName);
}

#pragma once

// Receives every Audio::Play of its host: keeps the latest names in order (for tests and headless
// runs) and hands each to the plugged-in output, if any.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/RuntimeSystem.h"

class SoundOutput;

class SoundRecorder final : public RuntimeSystem {
public:
    // Room for the sounds of several levels made up front; past it the older half goes, so that
    // playing allocates nothing.
    static constexpr size_t ReservedEntries = 1024;
    SoundRecorder() { _played.reserve(ReservedEntries); }

    void Play(std::string_view soundName);

    const std::vector<std::string>& Played() const { return _played; }
    void Clear() { _played.clear(); }

    // Not owned; null unplugs. The output must outlive the host or be unplugged first.
    void SetOutput(SoundOutput* output) { _output = output; }

private:
    std::vector<std::string> _played;
    SoundOutput* _output = nullptr;
};

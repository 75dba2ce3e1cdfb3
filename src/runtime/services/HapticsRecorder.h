#pragma once

// Receives every Haptics::Pulse of its host: keeps the latest kinds in order and hands each to the
// plugged-in output, if any.

#include <cstddef>
#include <vector>

#include "platform/Haptics.h"
#include "runtime/core/RuntimeSystem.h"

class HapticsOutput;

class HapticsRecorder final : public RuntimeSystem {
public:
    // Room for the pulses of several levels made up front; past it the older half goes, so that a
    // pulse allocates nothing.
    static constexpr size_t ReservedEntries = 1024;
    HapticsRecorder() { _pulses.reserve(ReservedEntries); }

    void Pulse(HapticKind kind);

    const std::vector<HapticKind>& Pulses() const { return _pulses; }
    void Clear() { _pulses.clear(); }

    // Not owned; null unplugs. The output must outlive the host or be unplugged first.
    void SetOutput(HapticsOutput* output) { _output = output; }

private:
    std::vector<HapticKind> _pulses;
    HapticsOutput* _output = nullptr;
};

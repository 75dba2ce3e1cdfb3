#pragma once

// What the fuzz drivers do with one input, kept here so that every input that ever failed is run
// again by the tests (tests/data, tests/app) exactly as the fuzzer ran it. A fault aborts: the
// sanitizers catch memory and undefined-behaviour faults, and a broken promise of the code under
// test stops the process with a message.

#include <string_view>

namespace FuzzEntries {
// The input as one data file of each kind (a scene, a template, named assets) beside the
// project's own data; a scene that loads is built and plays a few frames.
void DataFile(std::string_view text);
// The input as a replay file; one that loads must be saved and read back unchanged.
void ReplayFile(std::string_view text);
}  // namespace FuzzEntries

#pragma once

// Runs a shell command (the real executable, in app tests) and keeps its exit code and its
// output, stdout and stderr together.

#include <string>

struct CommandResult {
    int exitCode = -1;  // -1 when it did not exit by itself (a signal)
    std::string output;

    bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
};

CommandResult RunCommand(const std::string& command);

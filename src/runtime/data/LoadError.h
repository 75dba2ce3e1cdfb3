#pragma once
#include <string>
#include <vector>

// One problem found in a data file, with everything a designer needs to find it.
struct LoadError {
    std::string file;
    int line = 0;    // 1-based; 0 when the problem is with the file as a whole
    int column = 0;  // 1-based
    std::string objectPath;
    std::string component;
    std::string field;
    std::string message;

    // "data/scenes/Level.yaml:12:9: Level/Player [Character._capsuleCollider]: message"; the parts
    // that are not known are left out.
    std::string ToString() const;
};

// Every error of a list, one a line, for messages.
std::string ListErrors(const std::vector<LoadError>& errors);

// Keeps the error and writes it to the error log at once, so a failed load in the running game is
// visible even when nobody reads the list.
void ReportLoadError(std::vector<LoadError>& errors, LoadError error);

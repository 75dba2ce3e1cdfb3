#include "runtime/data/LoadError.h"

#include "platform/Log.h"

std::string LoadError::ToString() const {
    std::string text = file;
    if (line > 0) {
        text += ":" + std::to_string(line);
        if (column > 0) text += ":" + std::to_string(column);
    }
    text += ":";
    if (!objectPath.empty()) text += " " + objectPath;
    if (!component.empty() || !field.empty()) {
        std::string place = component;
        if (!field.empty()) place += (place.empty() ? "" : ".") + field;
        text += " [" + place + "]";
    }
    if (!objectPath.empty() || !component.empty() || !field.empty()) text += ":";
    return text + " " + message;
}

void ReportLoadError(std::vector<LoadError>& errors, LoadError error) {
    Log::Error(error.ToString());
    errors.push_back(std::move(error));
}

std::string ListErrors(const std::vector<LoadError>& errors) {
    std::string text;
    for (const LoadError& e : errors) text += "  " + e.ToString() + "\n";
    return text;
}

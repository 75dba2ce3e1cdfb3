/*
 * Formats load problems as single lines of text and records them. ReportLoadError shortens the
 * parts first, then logs the error and stores it, so the log and the list carry the same text.
 */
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
        // Component 'Door' with field 'speed' gives [Door.speed]; a field alone gives [speed].
        if (!field.empty()) place += (place.empty() ? "" : ".") + field;
        text += " [" + place + "]";
    }
    if (!objectPath.empty() || !component.empty() || !field.empty()) text += ":";
    return text + " " + message;
}

namespace {
// A name or value that data may make megabytes long is quoted by its two ends: the start says what
// it is, the end keeps the rest of the sentence.
constexpr size_t MaxPart = 600;

// UTF-8 continuation bytes have the form 10xxxxxx. A position at the end of the text counts as
// outside, which stops the forward search in Shorten.
bool InsideCharacter(std::string_view text, size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

void Shorten(std::string& text) {
    if (text.size() <= MaxPart) return;
    // The head gets 400 bytes and the tail 200, each cut moved off the middle of a character. An
    // ASCII text of 1000 bytes keeps 0 to 399 and 800 to 999, with "400 bytes left out" between.
    size_t headEnd = MaxPart * 2 / 3;
    while (headEnd > 0 && InsideCharacter(text, headEnd)) --headEnd;
    size_t tailStart = text.size() - MaxPart / 3;
    while (InsideCharacter(text, tailStart)) ++tailStart;
    text = text.substr(0, headEnd) + " ... (" + std::to_string(tailStart - headEnd) +
           " bytes left out) ... " + text.substr(tailStart);
}
}  // namespace

void ReportLoadError(std::vector<LoadError>& errors, LoadError error) {
    for (std::string* part : {&error.file, &error.objectPath, &error.component, &error.field, &error.message})
        Shorten(*part);
    // Logging comes before the move, which empties the error's strings.
    Log::Error(error.ToString());
    errors.push_back(std::move(error));
}

std::string ListErrors(const std::vector<LoadError>& errors) {
    std::string text;
    for (const LoadError& e : errors) text += "  " + e.ToString() + "\n";
    return text;
}

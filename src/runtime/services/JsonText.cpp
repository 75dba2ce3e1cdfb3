/*
 * Appends JSON values to a string the caller owns, so a line can be built up in one buffer.
 */
#include "runtime/services/JsonText.h"

#include <cmath>

#include "platform/NumberText.h"

void JsonText::AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Where char is signed, UTF-8 bytes are negative and would count as control
                // characters; the cast makes them 0x80 or more, so they pass through.
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += Hex[(c >> 4) & 0xf];
                    out += Hex[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

namespace {
// Being a template keeps a float a float up to NumberText::Shortest; widened to double, 0.1f would
// need many more digits.
template <class T>
void AppendFinite(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    out += NumberText::Shortest(value);
}
}  // namespace

void JsonText::AppendNumber(std::string& out, double value) {
    AppendFinite(out, value);
}

void JsonText::AppendNumber(std::string& out, float value) {
    AppendFinite(out, value);
}

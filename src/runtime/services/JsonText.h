#pragma once

// The small part of JSON the runtime writes: quoted strings and numbers.

#include <string>
#include <string_view>

namespace JsonText {
// `text` as a JSON string literal, quotes included; control characters are escaped, other bytes
// (UTF-8 included) pass through.
void AppendQuoted(std::string& out, std::string_view text);
// The shortest text that reads back as the same number; null for NaN and infinities, which JSON
// cannot hold.
void AppendNumber(std::string& out, double value);
// A float in its own shortest form (0.1f is written 0.1, not as the double nearest to it).
void AppendNumber(std::string& out, float value);
}  // namespace JsonText

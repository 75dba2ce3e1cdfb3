#pragma once
#include <string>
#include <string_view>

// Numbers as the shortest decimal text that reads back as the same value: 37.5, 150, 0.1, 1e+20
// (fixed or scientific, whichever is shorter; fixed on a tie).
namespace NumberText {
std::string Shortest(float value);
std::string Shortest(double value);

// The same text built from printf and strtod alone, for standard libraries without
// floating-point std::to_chars; Shortest uses it only there.
std::string ShortestByPrintf(float value);
std::string ShortestByPrintf(double value);

// The whole of `text` read as a number the way std::from_chars reads it: an optional '-', decimal
// digits with an optional point and exponent, or inf / nan; no '+', spaces or hexadecimal. False,
// with `out` unchanged, for anything else or a value out of range.
bool Read(std::string_view text, float& out);
bool Read(std::string_view text, double& out);

// The same read built on strtod, for standard libraries without floating-point
// std::from_chars; Read uses it only there.
bool ReadByStrtod(std::string_view text, float& out);
bool ReadByStrtod(std::string_view text, double& out);
}  // namespace NumberText

#pragma once
#include <string>

// Numbers as the shortest decimal text that reads back as the same value: 37.5, 150, 0.1, 1e+20
// (fixed or scientific, whichever is shorter; fixed on a tie).
namespace NumberText {
std::string Shortest(float value);
std::string Shortest(double value);

// The same text built from printf and strtod alone, for standard libraries without
// floating-point std::to_chars; Shortest uses it only there.
std::string ShortestByPrintf(float value);
std::string ShortestByPrintf(double value);
}  // namespace NumberText

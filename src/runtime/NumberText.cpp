/*
 * Converts floats and doubles to the shortest text that reads back as the same value, and parses
 * numbers strictly. Public functions forward to templates shared by both types. Where the library
 * offers floating-point to_chars and from_chars, Shortest and Read use them; elsewhere they take
 * the printf and strtod route, which can also be called directly. A read succeeds only when the
 * whole text is one number, and otherwise leaves the output unchanged.
 */
#include "platform/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {
// Parses at T's own precision, since going through double and narrowing to float would round
// twice.
template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The fewest significant digits that read back exactly, in printf's %e form ("1.5e+02"), and
// the same digits written out in full ("150"); the shorter one wins.
template <class T>
std::string ShortestByPrintfOf(T value) {
    char scientific[48];
    int digits = 1;
    // For finite values max_digits10 digits always suffice to read back exactly, so the last pass
    // matches at the latest.
    for (; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (ReadBack<T>(scientific) == value) break;
    }
    const std::string text = scientific;
    const size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string mantissa;
    // Drops the sign and the point: "1.5e+02" leaves mantissa "15" with exponent 2.
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') mantissa += text[i];
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string fixed = negative ? "-" : "";
    const int count = static_cast<int>(mantissa.size());
    if (exponent < 0) {
        // 1.5e-03 becomes "0." then two zeros then "15", giving 0.0015.
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else if (count <= exponent + 1) {
        // A whole number is written with all its exact digits, not the short ones padded with zeros.
        char whole[400];
        // The largest double has 309 digits, so the buffer holds it. The output carries its own
        // sign, hence the assignment instead of an append.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else {
        // Mantissa "125" with exponent 1 splits after two digits into 12.5.
        fixed += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                 mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    if (mantissa == "0") fixed = negative ? "-0" : "0";
    // A tie goes to the plain form: 10000 beats 1e+04, but 100000 loses to 1e+05.
    return fixed.size() <= text.size() ? fixed : text;
}

template <class T>
std::string ShortestOf(T value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return ShortestByPrintfOf(value);
#endif
}
template <class T>
bool ReadByStrtodOf(std::string_view text, T& out) {
    // strtod would skip leading spaces and take a plus sign or a hex prefix; from_chars does not,
    // so these are refused here and below.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    if (digits.empty() || digits.front() == '+' || digits.front() == '-' ||
        std::isspace(static_cast<unsigned char>(digits.front())))
        return false;
    // strtod needs a terminated string, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod never clears errno, so an old ERANGE would look like a failure of this call.
    errno = 0;
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(copy.c_str(), &end);
    else
        value = std::strtod(copy.c_str(), &end);
    // Comparing with the full size also refuses trailing characters and embedded nulls.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = value;
    return true;
}

template <class T>
bool ReadOf(std::string_view text, T& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    T value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12abc" parses as 12 but stops at the "a", so it is refused before out is written.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
#else
    return ReadByStrtodOf(text, out);
#endif
}
}  // namespace

namespace NumberText {
std::string Shortest(float value) {
    return ShortestOf(value);
}
std::string Shortest(double value) {
    return ShortestOf(value);
}
std::string ShortestByPrintf(float value) {
    return ShortestByPrintfOf(value);
}
std::string ShortestByPrintf(double value) {
    return ShortestByPrintfOf(value);
}
bool Read(std::string_view text, float& out) {
    return ReadOf(text, out);
}
bool Read(std::string_view text, double& out) {
    return ReadOf(text, out);
}
bool ReadByStrtod(std::string_view text, float& out) {
    return ReadByStrtodOf(text, out);
}
bool ReadByStrtod(std::string_view text, double& out) {
    return ReadByStrtodOf(text, out);
}
}  // namespace NumberText

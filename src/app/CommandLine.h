#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/AppOptions.h"

// The executable's options, all from one table: parsing, the usage text and every error come
// from its rows, so an option is added by adding a row (CommandLine.cpp).
class CommandLine {
public:
    enum class ValueKind {
        None,   // a switch: --headless
        Count,  // a whole number from 0 to the largest int: --frames 600
        Seed,   // a whole number from 0 to 2^64 - 1: --seed 7
        Path,   // a file or folder, never empty: --data-dir DIR
        Size,   // a width and a height in pixels: --window 720x1280
    };

    // A value already checked against its kind.
    struct Value {
        std::string_view text;
        uint64_t number = 0;
        uint64_t second = 0;  // the height of a size
    };

    struct Option {
        std::string_view name;       // "--frames"
        std::string_view shortName;  // "-h", or empty
        ValueKind kind;
        std::string_view valueName;  // "N" in the usage text
        std::string_view help;       // one line
        // Applies the value; a non-empty answer is an error about it (after the kind's own checks).
        std::string (*apply)(AppOptions&, const Value&);
    };

    struct Result {
        bool ok = true;
        std::string error;  // "--frames: '10abc' is not a whole number", when !ok
    };

    // argv[0] is the program; the rest are options, "--name value" or "--name=value".
    static Result Parse(std::span<const char* const> args, AppOptions& options);
    // "usage: ..." and one line per option.
    static std::string Usage();
    static std::span<const Option> Options();

    static constexpr int ExitUsage = 2;  // the usual exit code for a bad command line
    // A window's side, in pixels: small enough still to show the game, within what GL can draw.
    static constexpr uint64_t MinWindowSide = 240;
    static constexpr uint64_t MaxWindowSide = 16384;
};

/*
 * Turns the program's arguments into an AppOptions by looking each one up in a single table. Parse
 * splits a name from its value, Check validates the text for the option's kind and fills in the
 * numbers, and the row's own function then stores the result. An empty string means success
 * throughout, and the first problem stops the parse with a message. Rules between options are
 * checked once all arguments are stored, so their order does not matter. Usage builds the help
 * text from the same rows.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <vector>

namespace {
using Option = CommandLine::Option;
using Value = CommandLine::Value;
using Kind = CommandLine::ValueKind;

// clang-format off
constexpr Option OptionTable[] = {
    {"--help", "-h", Kind::None, "", "print this help and exit",
     [](AppOptions& o, const Value&) { o.help = true; return std::string(); }},
    {"--version", "", Kind::None, "", "print the version and exit",
     [](AppOptions& o, const Value&) { o.version = true; return std::string(); }},
    {"--list-components", "", Kind::None, "", "print every component type data may use, with its fields, and exit",
     [](AppOptions& o, const Value&) { o.listComponents = true; return std::string(); }},
    {"--headless", "", Kind::None, "", "no window and no sound, even with a display; frames of 1/60 s",
     [](AppOptions& o, const Value&) { o.headless = true; return std::string(); }},
    {"--frames", "", Kind::Count, "N", "stop after N frames (headless runs 60 unless told)",
     [](AppOptions& o, const Value& v) { o.frames = static_cast<int>(v.number); return std::string(); }},
    {"--seed", "", Kind::Seed, "S", "seed the random generator for a reproducible run",
     [](AppOptions& o, const Value& v) { o.seed = v.number; return std::string(); }},
    {"--data-dir", "", Kind::Path, "DIR", "keep progress and analytics in DIR (default: the user's data folder)",
     [](AppOptions& o, const Value& v) { o.userData = v.text; return std::string(); }},
    {"--no-save", "", Kind::None, "", "play without saving progress (what was saved is still shown)",
     [](AppOptions& o, const Value&) { o.noSave = true; return std::string(); }},
    {"--game-data", "", Kind::Path, "DIR", "the scenes and templates to play (default: the built-in data/)",
     [](AppOptions& o, const Value& v) { o.gameData = v.text; return std::string(); }},
    {"--autoplay", "", Kind::None, "", "a bot plays through the touch screen, in the window where there is a display",
     [](AppOptions& o, const Value&) { o.autoplay = true; return std::string(); }},
    {"--levels", "", Kind::Count, "N", "stop after N decided levels; a line per level, then the totals",
     [](AppOptions& o, const Value& v) { o.levels = static_cast<int>(v.number); return std::string(); }},
    {"--level", "", Kind::Count, "N", "start at logical level N (0: the tutorial; from 1 the tutorial counts as passed)",
     [](AppOptions& o, const Value& v) { o.level = static_cast<int>(v.number); return std::string(); }},
    {"--record", "", Kind::Path, "FILE", "write the run's seed, frame times and input (a window's too) to FILE",
     [](AppOptions& o, const Value& v) { o.record = v.text; return std::string(); }},
    {"--replay", "", Kind::Path, "FILE", "play FILE back headless, in a fresh data folder unless --data-dir",
     [](AppOptions& o, const Value& v) { o.replay = v.text; return std::string(); }},
    {"--screenshot", "", Kind::Path, "FILE", "write a PNG of the window after the last frame (--frames, default 60)",
     [](AppOptions& o, const Value& v) { o.screenshot = v.text; return std::string(); }},
    {"--window", "", Kind::Size, "WxH", "open the window W pixels wide and H high (default: fitted to the display)",
     [](AppOptions& o, const Value& v) {
         // Check has already held both sides between MinWindowSide and MaxWindowSide, so the casts
         // to int cannot overflow.
         o.windowWidth = static_cast<int>(v.number);
         o.windowHeight = static_cast<int>(v.second);
         return std::string();
     }},
    {"--verbose", "", Kind::None, "", "end a run's report with where the player was left",
     [](AppOptions& o, const Value&) { o.verbose = true; return std::string(); }},
};
// clang-format on

const Option* Find(std::string_view name) {
    // Most rows have an empty short name. Without the test for that, an empty argument would match
    // the first such row, --version.
    for (const Option& option : OptionTable)
        if (option.name == name || (!option.shortName.empty() && option.shortName == name)) return &option;
    return nullptr;
}

std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The whole text must be the number: no sign, no fraction, no exponent, no hex, nothing after it.
std::string ReadWhole(std::string_view text, uint64_t max, uint64_t& out) {
    // from_chars stops at the first character that is not a digit and still reports success, so
    // "10abc" would read as 10. Checking every character first refuses it, and the empty text too.
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool read = std::from_chars(text.data(), text.data() + text.size(), out, 10).ec == std::errc();
    // A number too large for 64 bits makes from_chars fail; a smaller one may still exceed max, as
    // 2147483648 does for a Count. On failure out may already hold a partial number, so callers
    // must go by the returned message.
    if (digitsOnly && read && out <= max) return {};
    return "expected a whole number from 0 to " + std::to_string(max) + ", got " + Quote(text);
}

// "720x1280": two whole numbers joined by an x, each a window side.
std::string ReadSize(std::string_view text, Value& value) {
    // The split is at the first x: "720x1280" gives "720" and "1280". In "1x2x3" the second part
    // is "2x3", which ReadWhole refuses.
    const size_t x = text.find('x');
    const std::string wrong = "expected a size WxH with sides from " +
                              std::to_string(CommandLine::MinWindowSide) + " to " +
                              std::to_string(CommandLine::MaxWindowSide) + ", got " + Quote(text);
    // This must come before the split: npos + 1 wraps to 0, so the second part would be the whole
    // text again.
    if (x == std::string_view::npos) return wrong;
    const uint64_t max = CommandLine::MaxWindowSide;
    // ReadWhole's own message is dropped for the one that describes the whole WxH form. ReadWhole
    // enforces the upper limit only, so the lower one is tested next.
    if (!ReadWhole(text.substr(0, x), max, value.number).empty() ||
        !ReadWhole(text.substr(x + 1), max, value.second).empty())
        return wrong;
    if (value.number < CommandLine::MinWindowSide || value.second < CommandLine::MinWindowSide) return wrong;
    return {};
}

// Besides judging the text, this fills value.number, and value.second for a size, which the
// table's functions read. It must therefore run before apply.
std::string Check(const Option& option, Value& value) {
    switch (option.kind) {
        case Kind::None:
            return {};
        case Kind::Count:
            // The limit is the largest int because the table's functions cast a Count to int.
            return ReadWhole(value.text, static_cast<uint64_t>(std::numeric_limits<int>::max()),
                             value.number);
        case Kind::Seed:
            return ReadWhole(value.text, std::numeric_limits<uint64_t>::max(), value.number);
        case Kind::Path:
            return value.text.empty() ? std::string("the value is empty") : std::string();
        case Kind::Size:
            return ReadSize(value.text, value);
    }
    // Every kind returns inside the switch; this covers a value outside the enum.
    return {};
}

CommandLine::Result Fail(std::string message) {
    return {false, std::move(message)};
}

// Options that cannot mean anything together are refused rather than one of them ignored.
std::string Conflicts(const AppOptions& o) {
    // Unset is told apart from zero: levels starts at -1 and seed is an optional, so --levels 0
    // and --seed 0 are refused here as well.
    if (!o.replay.empty()) {
        if (o.levels >= 0) return "--replay plays the recording's own levels; it takes no --levels";
        if (o.autoplay) return "--replay plays the recording's own input; it takes no --autoplay";
        if (o.seed) return "--replay plays with the recording's own seed; it takes no --seed";
    }
    // With an error code the filesystem calls report failure instead of throwing. A path that does
    // not exist, or cannot be examined, is no conflict here.
    std::error_code error;
    if (o.noSave && !o.userData.empty() && std::filesystem::exists(o.userData, error) &&
        !std::filesystem::is_directory(o.userData, error))
        return "--data-dir " + Quote(o.userData.string()) +
               " is not a folder (with --no-save nothing is kept there)";
    return {};
}
}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Option> CommandLine::Options() {
    return OptionTable;
}

// Options are applied as they are read, so after a failure the ones before it remain set in
// options. When an option is repeated, the last value wins.
CommandLine::Result CommandLine::Parse(std::span<const char* const> args, AppOptions& options) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only long names are split at "=", so "-h=1" is looked up whole and is unknown. With no
        // "=" equals is npos, and substr then yields the whole argument as the name.
        const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const Option* option = Find(name);
        if (!option) {
            if (!arg.starts_with("-")) return Fail("unexpected argument " + Quote(arg));
            return Fail("unknown option " + Quote(name));
        }
        Value value;
        if (option->kind == Kind::None) {
            // The test is for the sign itself, so "--headless=" is refused even though nothing
            // follows it.
            if (equals != std::string_view::npos) return Fail(std::string(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            value.text = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Advancing i consumes the value, so the loop does not go on to read it as an option.
            value.text = args[++i];
        } else {
            return Fail(std::string(name) + " needs a value (" + std::string(option->valueName) + ")");
        }
        std::string problem = Check(*option, value);
        // The row's function runs only on a value that passed Check, and it may still refuse it
        // with a message of its own.
        if (problem.empty()) problem = option->apply(options, value);
        if (!problem.empty()) return Fail(std::string(name) + ": " + problem);
    }
    if (std::string conflict = Conflicts(options); !conflict.empty()) return Fail(std::move(conflict));
    return {};
}

// Two passes: the first builds the left column and finds its widest entry, the second pads every
// entry to that width so the help texts line up.
std::string CommandLine::Usage() {
    std::vector<std::string> heads;
    size_t width = 0;
    for (const Option& option : OptionTable) {
        std::string head = option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
        head += option.name;
        if (option.kind != Kind::None) head += " " + std::string(option.valueName);
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    std::string text =
        "usage: belly-rumble [options]\n"
        "Plays Belly Rumble: in a window where there is a display, headless otherwise.\n\noptions:\n";
    // heads has one entry per row in table order, so index i names the same option in both. The
    // widest head is 17 characters, so "-h, --help" with 10 gets 17 - 10 + 2 = 9 spaces. As width
    // is the maximum, the subtraction cannot wrap.
    for (size_t i = 0; i < heads.size(); ++i)
        text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') +
                std::string(OptionTable[i].help) + "\n";
    return text;
}

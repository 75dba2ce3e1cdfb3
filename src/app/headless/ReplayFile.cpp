/*
 * Writes a recorded run as lines of text and reads it back, refusing the file at the first line it
 * cannot accept. Save puts out the header, data, seed and progress lines, then "frames" and the
 * frame lines. Load reads line by line and hands each one to ReadHeaderLine or, once "frames" has
 * passed, to ReadFrameLine. These helpers return the problem as text, empty when there is none,
 * and Load adds the line number.
 */
#include "app/headless/ReplayFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "platform/NumberText.h"

namespace {

// Nine significant digits are enough for a float to read back as exactly the same value, which a
// replay depends on.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

template <class T>
bool ParseWhole(std::string_view word, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return NumberText::Read(word, out);
    } else {
        // from_chars stops quietly at the first character it cannot use, so without the test on
        // `end` the word "12x" would pass as 12.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
        return !word.empty() && error == std::errc() && end == word.data() + word.size();
    }
}

// Splits "key rest" at the first space.
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

// A frame with input gets a line of its own with count 1. Three empty frames of 0.0625 s and then
// one with a touch give "3 0.0625" and "1 0.0625 " plus the touch's text.
void WriteFrames(std::ostream& out, const std::vector<ReplayFrame>& frames) {
    size_t i = 0;
    while (i < frames.size()) {
        const ReplayFrame& f = frames[i];
        size_t run = 1;
        if (f.ops.empty())
            while (i + run < frames.size() && frames[i + run].ops.empty() &&
                   frames[i + run].frameTime == f.frameTime)
                ++run;
        out << run << ' ' << Number(f.frameTime);
        for (const InputOp& op : f.ops) out << ' ' << op.ToText();
        out << '\n';
        i += run;
    }
}

// Values no run could have fed: they would stall or break the game rather than replay anything.
std::string OpProblem(const InputOp& op) {
    if (op.kind == InputOp::Kind::Screen) {
        // A Screen op carries its two sides in `finger` and `position.x`, so the limit is applied
        // to those.
        const bool sane =
            op.finger <= ReplayFile::MaxScreenSide && op.position.x <= ReplayFile::MaxScreenSide;
        return sane ? "" : "a screen larger than " + std::to_string(ReplayFile::MaxScreenSide) + " pixels";
    }
    if (op.kind != InputOp::Kind::Down && op.kind != InputOp::Kind::Move && op.kind != InputOp::Kind::Up)
        return {};
    const auto sane = [](float v) {
        return std::isfinite(v) && std::fabs(v) <= ReplayFile::MaxTouchDistance;
    };
    if (!sane(op.position.x) || !sane(op.position.y))
        return "a touch that is not a number or far off any screen";
    return {};
}

// Empty when the line was read into `frames`; otherwise what is wrong with it.
std::string ReadFrameLine(std::string_view line, std::vector<ReplayFrame>& frames) {
    auto [countWord, rest] = Split(line);
    auto [timeWord, opsText] = Split(rest);
    int count = 0;
    ReplayFrame frame;
    if (!ParseWhole(countWord, count) || count < 1 || !ParseWhole(timeWord, frame.frameTime))
        return "a damaged frame line";
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(frame.frameTime >= 0.0f && frame.frameTime <= ReplayFile::LongestFrameTime))
        return "a frame time of " + std::string(timeWord.substr(0, 32)) + " s, outside 0 to " +
               Number(ReplayFile::LongestFrameTime) + " s";
    // Runs until only spaces are left, so it relies on Parse taking each op it reads off the front
    // of `opsText`.
    while (opsText.find_first_not_of(' ') != std::string_view::npos) {
        const std::optional<InputOp> op = InputOp::Parse(opsText);
        if (!op) return "a damaged frame line";
        if (std::string problem = OpProblem(*op); !problem.empty()) return problem;
        frame.ops.push_back(*op);
    }
    if (count > 1 && !frame.ops.empty()) return "a damaged frame line";
    // Checked before the insert, so a huge count takes no memory, and `frames` never passes
    // MaxFrames, which keeps the subtraction from wrapping. With 5183990 of the 5184000 frames
    // read, a count of 10 still fits and 11 is refused.
    if (static_cast<size_t>(count) > ReplayFile::MaxFrames - frames.size())
        return "more frames than a day of play";
    frames.insert(frames.end(), static_cast<size_t>(count), frame);
    return {};
}

std::string ReadProgress(std::string_view value, ReplayFile& out) {
    const auto [name, number] = Split(value);
    int v = 0;
    if (name.empty() || !ParseWhole(number, v)) return "a damaged header line";
    for (const ReplayProgressKey& key : ReplayFile::ProgressKeys) {
        if (name != key.name) continue;
        if (v < key.lowest || v > key.highest)
            return "progress " + std::string(key.name) + " outside " + std::to_string(key.lowest) + " to " +
                   std::to_string(key.highest);
        out.progress.emplace_back(std::string(name), v);
        return {};
    }
    return "progress of an unknown key";
}

std::string ReadHeaderLine(std::string_view line, ReplayFile& out) {
    const auto [key, value] = Split(line);
    if (key == "data") {
        out.dataVersion = std::string(value);
        return value.empty() ? "a damaged header line" : "";
    }
    if (key == "seed") return ParseWhole(value, out.seed) ? "" : "a damaged header line";
    if (key == "progress") return ReadProgress(value, out);
    return "a damaged header line";
}

// One line of at most MaxLineLength bytes, without its newline; false at the end of the file or
// on a longer line (then `tooLong`), which is never read whole.
bool ReadLine(std::istream& in, std::vector<char>& buffer, std::string& line, bool& tooLong) {
    buffer.resize(ReplayFile::MaxLineLength + 1);
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<size_t>(in.gcount());
    // getline fails short of the file's end when the buffer fills before a newline. A line of
    // exactly MaxLineLength bytes still passes: its newline is taken as well, so gcount is one
    // higher.
    tooLong = in.fail() && !in.eof() && got == ReplayFile::MaxLineLength;
    if (tooLong || (in.fail() && got == 0)) return false;
    // "abc" with its newline counts 4 and keeps 3; a last line without a newline sets eof and
    // keeps all it has.
    line.assign(buffer.data(), got - (got > 0 && !in.eof() ? 1 : 0));  // gcount counts the newline taken
    return true;
}

}  // namespace

std::string ReplayFile::CheckWritable(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return "it is a folder";
    // Has to be asked before fopen, which creates a missing file. Mode "a" leaves the contents of
    // an existing one alone.
    const bool existed = std::filesystem::exists(file, error);
    FILE* out = std::fopen(file.c_str(), "a");
    if (!out) return std::strerror(errno);
    std::fclose(out);
    if (!existed) std::filesystem::remove(file, error);
    return {};
}

bool ReplayFile::Save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write the replay " + file.string();
        return false;
    }
    out << Header << '\n' << "data " << dataVersion << '\n' << "seed " << seed << '\n';
    for (const auto& [key, value] : progress) out << "progress " << key << ' ' << value << '\n';
    out << "frames\n";
    WriteFrames(out, frames);
    // Pushes out the buffered text so that a failure such as a full disk shows in the test below;
    // the destructor would not report it.
    out.flush();
    if (!out) {
        error = "cannot write the replay " + file.string();
        return false;
    }
    return true;
}

const ReplayProgressKey ReplayFile::ProgressKeys[4] = {
    {"IsTutorialDone", 0, 1},
    {"CurrentLevelLogicalIndex", 0, 1000000},
    {"CurHatIndex", 0, 1000000},
    {"NextHatProgressPercent", 0, 100},
};

bool ReplayFile::Load(const std::filesystem::path& file, ReplayFile& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the replay " + file.string();
        return false;
    }
    // From here on a refused file leaves `out` with what was read so far, so its contents count
    // only when Load returns true.
    out = ReplayFile{};
    std::string line;
    std::vector<char> buffer;
    int number = 0;
    bool tooLong = false;
    const auto fail = [&](const std::string& what) {
        error = file.string() + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    const auto next = [&] {
        ++number;
        return ReadLine(in, buffer, line, tooLong);
    };
    const std::string longLine = "a line longer than " + std::to_string(MaxLineLength) + " bytes";
    if (!next() || line != Header) return fail(tooLong ? longLine : "not a belly-rumble replay");
    bool inFrames = false;
    bool seenSeed = false;
    while (next()) {
        if (line.empty()) continue;
        std::string problem;
        if (inFrames) {
            problem = ReadFrameLine(line, out.frames);
        } else if (line == "frames") {
            inFrames = true;
        } else {
            problem = ReadHeaderLine(line, out);
            // Zero is a valid seed, so only a flag can tell that the line was there.
            seenSeed = seenSeed || line.starts_with("seed ");
        }
        if (!problem.empty()) return fail(problem);
    }
    // The loop also ends on an overlong line, so its end alone does not mean the whole file was
    // read.
    if (tooLong) return fail(longLine);
    // The last call of next() counted a line past the end: a file of five lines arrives here with
    // 6.
    --number;
    if (!inFrames || !seenSeed || out.dataVersion.empty()) return fail("the replay is incomplete");
    return true;
}

#include "app/headless/ReplayFile.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

template <class T>
bool ParseWhole(std::string_view word, T& out) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return !word.empty() && error == std::errc() && end == word.data() + word.size();
}

// Splits "key rest" at the first space.
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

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

bool ReadFrameLine(std::string_view line, std::vector<ReplayFrame>& frames) {
    auto [countWord, rest] = Split(line);
    auto [timeWord, opsText] = Split(rest);
    int count = 0;
    ReplayFrame frame;
    if (!ParseWhole(countWord, count) || count < 1 || !ParseWhole(timeWord, frame.frameTime) ||
        !(frame.frameTime >= 0.0f))
        return false;
    while (opsText.find_first_not_of(' ') != std::string_view::npos) {
        const std::optional<InputOp> op = InputOp::Parse(opsText);
        if (!op) return false;
        frame.ops.push_back(*op);
    }
    if (count > 1 && !frame.ops.empty()) return false;
    if (static_cast<size_t>(count) > ReplayFile::MaxFrames - frames.size()) return false;
    frames.insert(frames.end(), static_cast<size_t>(count), frame);
    return true;
}

bool ReadHeaderLine(std::string_view line, ReplayFile& out) {
    const auto [key, value] = Split(line);
    if (key == "data") {
        out.dataVersion = std::string(value);
        return !value.empty();
    }
    if (key == "seed") return ParseWhole(value, out.seed);
    if (key == "progress") {
        const auto [name, number] = Split(value);
        int v = 0;
        if (name.empty() || !ParseWhole(number, v)) return false;
        out.progress.emplace_back(std::string(name), v);
        return true;
    }
    return false;
}

}  // namespace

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
    out.flush();
    if (!out) {
        error = "cannot write the replay " + file.string();
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::filesystem::path& file, ReplayFile& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the replay " + file.string();
        return false;
    }
    out = ReplayFile{};
    std::string line;
    int number = 0;
    const auto fail = [&](const char* what) {
        error = file.string() + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    ++number;
    if (!std::getline(in, line) || line != Header) return fail("not a belly-rumble replay");
    bool inFrames = false;
    bool seenSeed = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        if (inFrames) {
            if (!ReadFrameLine(line, out.frames)) return fail("a damaged frame line");
        } else if (line == "frames") {
            inFrames = true;
        } else {
            if (!ReadHeaderLine(line, out)) return fail("a damaged header line");
            seenSeed = seenSeed || line.starts_with("seed ");
        }
    }
    if (!inFrames || !seenSeed || out.dataVersion.empty()) return fail("the replay is incomplete");
    return true;
}

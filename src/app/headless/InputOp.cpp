/*
 * Hands input ops to the runtime and turns them into text and back. The enum's character values
 * are the letters that open the text form, so changing one makes older text unreadable. ToText and
 * Parse must keep the same field order, and Parse takes words off the front of the view, so
 * repeated calls can read several ops from one line.
 */
#include "app/headless/InputOp.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

#include "platform/NumberText.h"
#include "runtime/input/InputFeed.h"

namespace {

// The word is a view into the caller's buffer and lives only as long as that does. Only spaces
// separate words, and blank text gives an empty word.
std::string_view NextWord(std::string_view& text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    // The last word has no space after it, so find gives npos, which min turns into the remaining
    // length.
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// The whole word must be a number: "12x" fails for an int because reading stops before its end.
// The word is taken off `text` even then.
template <class T>
bool ReadNumber(std::string_view& text, T& out) {
    const std::string_view word = NextWord(text);
    if constexpr (std::is_floating_point_v<T>) {
        return NumberText::Read(word, out);
    } else {
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
        return !word.empty() && error == std::errc() && end == word.data() + word.size();
    }
}

// Nine significant digits are enough for any finite float to read back as the same value.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

}  // namespace

void InputOp::Apply() const {
    switch (kind) {
        case Kind::Down:
            InputFeed::TouchDown(finger, position);
            break;
        case Kind::Move:
            InputFeed::TouchMove(finger, position);
            break;
        case Kind::Up:
            InputFeed::TouchUp(finger, position);
            break;
        case Kind::KeyDown:
            InputFeed::KeyDown(key);
            break;
        case Kind::KeyUp:
            InputFeed::KeyUp(key);
            break;
        // Screen borrows the finger fields: width in `finger`, height in position.x.
        case Kind::Screen:
            InputFeed::SetScreenSize(finger, static_cast<int>(position.x));
            break;
    }
}

std::string InputOp::ToText() const {
    const std::string letter(1, static_cast<char>(kind));
    switch (kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            return letter + " " + std::to_string(finger) + " " + Number(position.x) + " " +
                   Number(position.y);
        case Kind::KeyDown:
        case Kind::KeyUp:
            return letter + " " + EnumName(key);
        case Kind::Screen:
            return letter + " " + std::to_string(finger) + " " + std::to_string(static_cast<int>(position.x));
    }
    return letter;
}

std::optional<InputOp> InputOp::Parse(std::string_view& text) {
    const std::string_view letter = NextWord(text);
    if (letter.size() != 1) return std::nullopt;
    InputOp op;
    // Any character fits the enum's char type; an unknown letter matches no case and reaches the
    // final nullopt.
    op.kind = static_cast<Kind>(letter[0]);
    switch (op.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (!ReadNumber(text, op.finger) || !ReadNumber(text, op.position.x) ||
                !ReadNumber(text, op.position.y))
                return std::nullopt;
            return op;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const std::optional<Key> key = EnumFromName<Key>(NextWord(text));
            if (!key) return std::nullopt;
            op.key = *key;
            return op;
        }
        case Kind::Screen: {
            int height = 0;
            // The height is read as an int, so "720.5" is refused, as are sizes of zero or below.
            if (!ReadNumber(text, op.finger) || !ReadNumber(text, height) || op.finger <= 0 || height <= 0)
                return std::nullopt;
            op.position.x = static_cast<float>(height);
            return op;
        }
    }
    return std::nullopt;
}

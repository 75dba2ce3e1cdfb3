#pragma once
#include <charconv>
#include <string_view>

// A short display text composed on the stack ("#3", "12kg", "00:05", "75 %"), so views that
// rewrite their texts every frame allocate nothing. Anything past its capacity is cut.
class ShortText {
public:
    static constexpr int Capacity = 48;

    ShortText& Add(std::string_view text) {
        for (char c : text)
            if (_length < Capacity) _buffer[_length++] = c;
        return *this;
    }
    ShortText& Add(int value) {
        const auto result = std::to_chars(_buffer + _length, _buffer + Capacity, value);
        if (result.ec == std::errc()) _length = static_cast<int>(result.ptr - _buffer);
        return *this;
    }
    std::string_view View() const { return {_buffer, static_cast<size_t>(_length)}; }

private:
    char _buffer[Capacity] = {};
    int _length = 0;
};

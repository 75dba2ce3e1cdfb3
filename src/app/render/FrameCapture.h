#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

// The pixels of the frame just drawn, rows from the top (as image files keep them).
struct FrameCapture {
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0;
    };

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // Reads the back buffer before it is swapped.
    static FrameCapture Read(int width, int height);
    // False, with a message, when the file cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
    // x from the left, y from the top.
    Pixel At(int x, int y) const;
};

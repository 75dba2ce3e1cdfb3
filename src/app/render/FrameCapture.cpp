/*
 * Copies the drawn frame out of GL as RGB bytes, flipped to start at the top row, to be saved as a
 * PNG or read pixel by pixel.
 */
#include "app/render/FrameCapture.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

#include "app/render/Gl.h"

FrameCapture FrameCapture::Read(int width, int height) {
    FrameCapture capture;
    capture.width = width;
    capture.height = height;
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // GL pads rows to 4 bytes by default: a row 5 pixels wide would take 16 bytes instead of 15
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    capture.rgb.resize(bottomUp.size());
    // GL reads from the bottom row up.
    for (int y = 0; y < height; ++y)
        std::memcpy(&capture.rgb[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return capture;
}

bool FrameCapture::SavePng(const std::filesystem::path& file) const {
    const bool ok =
        width > 0 && height > 0 && stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
    if (!ok) std::fprintf(stderr, "belly-rumble: cannot write the screenshot %s\n", file.c_str());
    return ok;
}

FrameCapture::Pixel FrameCapture::At(int x, int y) const {
    // A point outside the frame reads as black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // In a frame 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

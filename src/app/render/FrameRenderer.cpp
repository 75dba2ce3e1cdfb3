#include "app/render/FrameRenderer.h"

#include <stb_image_write.h>

#include <cstdio>
#include <vector>

#include "app/render/Gl.h"
#include "platform/Camera.h"

namespace {
// Behind everything: a soft violet dusk, which the arena's greens and the characters' colours
// stand out against.
constexpr float kSky[3] = {0.36f, 0.32f, 0.52f};
}  // namespace

FrameRenderer::FrameRenderer() = default;

void FrameRenderer::Draw(int width, int height, float time, bool paused) {
    glViewport(0, 0, width, height);
    glClearColor(kSky[0], kSky[1], kSky[2], 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::Main();
    _world.Draw(camera, width, height, time);
    _ui.Draw(camera, width, height, paused);
}

bool FrameRenderer::SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads from the bottom row up; PNG rows go from the top.
    stbi_flip_vertically_on_write(1);
    const bool ok = stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
    if (!ok) std::fprintf(stderr, "belly-rumble: cannot write the screenshot %s\n", file.c_str());
    return ok;
}

/*
 * Clears the window and runs the world pass, then the UI pass over it, both with the same camera.
 */
#include "app/render/FrameRenderer.h"

#include "app/render/Gl.h"
#include "platform/Camera.h"

namespace {
// Behind everything: a soft violet dusk, which the arena's greens and the characters' colours
// stand out against.
constexpr float Sky[3] = {0.36f, 0.32f, 0.52f};
}  // namespace

// The UI pass is built from the world pass, so _world must stay declared before _ui.
FrameRenderer::FrameRenderer() : _ui(_world) {}

void FrameRenderer::Draw(int width, int height, float time, bool paused, std::string_view notice) {
    glViewport(0, 0, width, height);
    glClearColor(Sky[0], Sky[1], Sky[2], 1.0f);
    // glClear obeys the depth mask; with depth writes left off, the old depths would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::Main();
    _world.Draw(camera, width, height, time);
    _ui.Draw(camera, width, height, paused, notice);
}

void FrameRenderer::DrawFullScreenPass(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(Sky[0], Sky[1], Sky[2], 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    _world.DrawFullScreenPass();
}

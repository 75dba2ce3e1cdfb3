#pragma once
#include <memory>

#include "platform/Rendering.h"

struct LevelLook;

// Puts a fixed level look on the arena's six renderers, and makes the top wall the see-through one.
class LevelLookApplier final : public Component {
public:
    static void Describe(TypeBuilder<LevelLookApplier>& type);

    // Its first-frame step runs before the walls' hit effects read their see-through mark.
    static constexpr int ExecutionOrderBeforeWalls = -100;

    void ApplyLevelLook();

protected:
    void OnFirstFrame() override;

private:
    std::shared_ptr<LevelLook> levelLook;
    Ref<Renderer> ground;
    Ref<Renderer> topWall;
    Ref<Renderer> leftWall;
    Ref<Renderer> rightWall;
    Ref<Renderer> bottomWall;
    Ref<Renderer> background;
};

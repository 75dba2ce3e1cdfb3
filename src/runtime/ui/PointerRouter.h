#pragma once
#include <map>
#include <vector>

#include "platform/PointerEventData.h"
#include "runtime/input/InputSystem.h"

// Turns each finger's downs, moves and ups into pointer events on UI elements, keeping one
// PointerEventData per finger from its down to its up.
class PointerRouter {
public:
    void Route(const std::vector<PointerInput>& events);
    // The record of a finger that is down, or null.
    const PointerEventData* Find(int pointerId) const;

private:
    void Down(const PointerInput& e);
    void Move(const PointerInput& e);
    void Up(const PointerInput& e);
    SceneObject* TopmostAt(Vec2 screenPoint);

    std::map<int, PointerEventData> _pointers;
    std::vector<RaycastResult> _hits;
};

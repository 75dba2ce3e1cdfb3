#pragma once
#include "platform/Canvas.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

// Holds the main UI canvas. The runtime's canvas scales itself, so its scaler is the same canvas
// unless the scene names another.
class GameUICanvas final : public Component, public Singleton<GameUICanvas> {
public:
    static void Describe(TypeBuilder<GameUICanvas>& type);
    ::Canvas* Canvas() const { return _canvas.Get(); }
    ::Canvas* CanvasScaler() const { return _canvasScaler ? _canvasScaler.Get() : _canvas.Get(); }

private:
    Ref<::Canvas> _canvas;
    Ref<::Canvas> _canvasScaler;
};

#pragma once
#include <bitset>
#include <vector>

#include "platform/Input.h"
#include "runtime/core/RuntimeSystem.h"

// One pointer down, move or up of a finger, in the order it was fed; the UI routes these.
struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position;
};

// Holds what was fed since the last frame and, from each frame's input phase on, the state the
// game reads during that frame (platform/Input.h, platform/Screen.h).
class InputSystem final : public RuntimeSystem {
public:
    static InputSystem& Current();

    void OnInput() override { Sample(); }

    // ---- the feed (see InputFeed)
    void FeedTouchDown(int fingerId, Vec2 position) {
        _queue.push_back({FeedKind::TouchDown, fingerId, position});
    }
    void FeedTouchMove(int fingerId, Vec2 position) {
        _queue.push_back({FeedKind::TouchMove, fingerId, position});
    }
    void FeedTouchUp(int fingerId) { _queue.push_back({FeedKind::TouchUp, fingerId, {}}); }
    void FeedMouseMove(Vec2 position) { _queue.push_back({FeedKind::MouseMove, 0, position}); }
    void FeedKeyDown(Key key) { _queue.push_back({FeedKind::KeyDown, 0, {}, key}); }
    void FeedKeyUp(Key key) { _queue.push_back({FeedKind::KeyUp, 0, {}, key}); }
    void SetScreenSize(int width, int height);

    // ---- the sampled frame
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    Touch GetTouch(int index) const;
    Vec2 MousePosition() const { return _mouse; }
    bool GetKeyDown(Key key) const { return _keysDown.test(Index(key)); }
    bool GetKey(Key key) const { return _keysHeld.test(Index(key)); }
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    // Pointer downs, moves and ups of this frame, in feed order.
    const std::vector<PointerInput>& PointerEvents() const { return _pointerEvents; }

private:
    enum class FeedKind { TouchDown, TouchMove, TouchUp, MouseMove, KeyDown, KeyUp };
    struct FeedEvent {
        FeedKind kind;
        int fingerId = 0;
        Vec2 position;
        Key key = Key::None;
    };
    struct TrackedTouch {
        Touch touch;
        bool lifted = false;
    };
    static constexpr size_t KeySlots = 128;
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    void Sample();
    void ApplyTouch(const FeedEvent& e);
    void TouchDown(int fingerId, Vec2 position);
    TrackedTouch* FindHeld(int fingerId);

    std::vector<FeedEvent> _queue;
    std::vector<FeedEvent> _sampling;
    std::vector<TrackedTouch> _touches;
    std::vector<PointerInput> _pointerEvents;
    std::bitset<KeySlots> _keysDown;
    std::bitset<KeySlots> _keysHeld;
    Vec2 _mouse;
    int _screenWidth = 1280;
    int _screenHeight = 720;
};

#pragma once

// The visible screen (the window's drawable area) in pixels. 1280 x 720 until the app or a test
// sets it through the runtime's input feed.
namespace Screen {
int Width();
int Height();
}  // namespace Screen

#pragma once

class Host;

// Runs the game in a window: SDL events become input, the host advances by the real frame time
// (at most a tenth of a second a frame), Esc pauses and resumes. Returns false when no window
// could be opened (no display), having said why.
bool RunInWindow(Host& host, int maxFrames);

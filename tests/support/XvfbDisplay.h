#pragma once
// A virtual X display of our own for tests and benchmarks that open the real window: Xvfb on a
// free display number, DISPLAY pointed at it while this object lives.
#include <sys/types.h>

#include <string>

class XvfbDisplay {
public:
    explicit XvfbDisplay(const std::string& screen = "1600x1000x24");
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Running() const { return _pid > 0; }
    // Why it is not running (Xvfb missing, or it did not start).
    const std::string& Why() const { return _why; }

private:
    pid_t _pid = -1;
    std::string _why;
    std::string _oldDisplay;
    bool _hadDisplay = false;
};

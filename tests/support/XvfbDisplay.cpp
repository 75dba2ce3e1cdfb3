#include "support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {
constexpr int StartTimeoutMs = 10000;
}

XvfbDisplay::XvfbDisplay(const std::string& screen) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        _why = "Xvfb is not installed (scripts/setup installs it)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        _why = "no pipe for Xvfb";
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        dup2(null, STDOUT_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it took once it is ready for clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, StartTimeoutMs) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        _why = "Xvfb did not start";
        return;
    }
    _pid = pid;
    if (const char* old = std::getenv("DISPLAY")) {
        _hadDisplay = true;
        _oldDisplay = old;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (_pid <= 0) return;
    // Xvfb now and then stays in its event loop after SIGTERM (seen once under the sanitizers,
    // holding a test until its timeout): it gets a few seconds to close, then it is killed.
    kill(_pid, SIGTERM);
    constexpr int CloseWaitMs = 5000;
    constexpr int PollMs = 10;
    for (int waited = 0; waited < CloseWaitMs; waited += PollMs) {
        if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
            _pid = 0;
            break;
        }
        usleep(PollMs * 1000);
    }
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    if (_hadDisplay)
        setenv("DISPLAY", _oldDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

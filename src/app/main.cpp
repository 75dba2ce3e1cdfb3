// belly-rumble: the game's executable. At this stage it runs the main scene headless and exits.
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/Host.h"

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::stoi(argv[++i]);
    }
    HostOptions options;
    options.openStore = false;
    Host host(options);
    host.Frames(frames, 1.0f / 60.0f);
    std::printf("belly-rumble: ran %d frames headless\n", frames);
    return 0;
}

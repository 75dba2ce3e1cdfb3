#pragma once

// Where named sounds go besides the headless record: the app plugs its synthesiser in here.

#include <string_view>

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(std::string_view soundName) = 0;
};

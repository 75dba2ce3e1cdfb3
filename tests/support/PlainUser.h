#pragma once

// Runs part of a test as a user without root's powers, where permissions really hold: when the
// tests run as root, in a forked child that has become `nobody`; otherwise in this process.

#include <filesystem>
#include <functional>
#include <string>

class PlainUser {
public:
    // Empty when Run can be used; otherwise why not (a test skips with it).
    static std::string Unavailable();
    // Hands `path` and everything below it to that user, so it can work there (root only).
    static void Own(const std::filesystem::path& path);
    // What `body` answered, run as that user. A child that fails answers "crashed" or "no user".
    static std::string Run(const std::function<std::string()>& body);
};

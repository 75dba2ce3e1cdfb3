#pragma once

// The game's typed front to the persistent store. A bool is kept as an int (1 or 0), so it can be
// read back with LoadInt as well. Holds nothing itself: every call goes straight to the store.

#include <string>
#include <string_view>

class IOController {
public:
    IOController() = delete;

    static void SaveInt(std::string_view key, int val);
    static int LoadInt(std::string_view key, int defaultVal);

    static void SaveFloat(std::string_view key, float val);
    static float LoadFloat(std::string_view key, float defaultVal);

    static void SaveString(std::string_view key, std::string_view val);
    static std::string LoadString(std::string_view key, std::string defaultVal);

    static void SaveBool(std::string_view key, bool val);
    static bool LoadBool(std::string_view key, bool defaultVal);
};

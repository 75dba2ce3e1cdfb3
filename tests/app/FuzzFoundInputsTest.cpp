// Every input the fuzzers ever failed on is kept in fuzz/found/<driver>/ and goes through the same
// work again here, on every build: a fault it brought back crashes or aborts this test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/FuzzEntries.h"

namespace fs = std::filesystem;

namespace {

const fs::path Found = fs::path(BR_DATA_DIR).parent_path() / "fuzz" / "found";

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Entry>
void RunEvery(const char* driver, Entry entry) {
    const fs::path folder = Found / driver;
    if (!fs::is_directory(folder)) return;
    for (const auto& file : fs::directory_iterator(folder)) {
        if (!file.is_regular_file() || file.path().filename() == ".gitkeep") continue;
        SCOPED_TRACE(file.path().string());
        entry(Contents(file.path()));
    }
}

TEST(FuzzFoundInputs, EveryKeptDataFileLoadsOrIsRefusedCleanly) {
    RunEvery("datafile", FuzzEntries::DataFile);
}

TEST(FuzzFoundInputs, EveryKeptReplayIsReadOrRefusedCleanly) {
    RunEvery("replayfile", FuzzEntries::ReplayFile);
}

}  // namespace

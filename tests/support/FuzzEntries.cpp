/*
 * Runs one fuzz input through the data loader or the replay reader. An input that is refused with
 * an error is a normal outcome; a broken rule ends in Broken, which prints a message and aborts so
 * the fuzzer sees a crash. Replay inputs pass through files in a folder of this process.
 */
#include "support/FuzzEntries.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless/ReplayFile.h"
#include "runtime/core/Host.h"
#include "runtime/core/ObjectWorld.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"

namespace {

// A folder of this process for the files an input is written to.
const std::filesystem::path& ScratchFolder() {
    // Made once, on first use. The process id keeps fuzzers running side by side out of each
    // other's files.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("belly-rumble-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

void FuzzEntries::DataFile(std::string_view text) {
    const LogCapture quiet;
    Host host(HostOptions::Headless());
    DataLoader loader(BR_DATA_DIR);
    std::vector<LoadError> errors;
    if (!loader.LoadAssetsAndTemplates(errors)) Broken("the project's own data does not load");
    errors.clear();
    loader.LoadAssetsFromText(text, "data/assets/Fuzz.yaml", errors);
    loader.LoadTemplateFromText(text, "data/templates/Fuzz.yaml", errors);
    Scene* scene = host.World().NewScene(9, "Fuzz", true);
    host.World().SetActiveScene(scene);
    // The same text goes to all three loaders. The first two results are ignored, as a refusal is
    // fine; only a scene that builds is played.
    if (loader.BuildSceneFromText(text, "data/scenes/Fuzz.yaml", *scene, errors))
        host.Frames(3, 1.0f / 60.0f);
}

void FuzzEntries::ReplayFile(std::string_view text) {
    const std::filesystem::path file = ScratchFolder() / "input.replay";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    ::ReplayFile loaded;
    std::string error;
    if (!::ReplayFile::Load(file, loaded, error)) {
        // Even for a refused input the message must stay within twice the longest line.
        if (error.size() > 2 * ::ReplayFile::MaxLineLength)
            Broken("an error message longer than a line: " + error.substr(0, 200));
        return;
    }
    const std::filesystem::path again = ScratchFolder() / "again.replay";
    if (!loaded.Save(again, error)) Broken("a loaded replay does not save: " + error);
    ::ReplayFile reread;
    if (!::ReplayFile::Load(again, reread, error)) Broken("a saved replay does not load: " + error);
    if (reread.frames != loaded.frames || reread.progress != loaded.progress || reread.seed != loaded.seed ||
        reread.dataVersion != loaded.dataVersion)
        Broken("a replay read back differs from what was saved");
}

#include "support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "belly-rumble-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp directory from " + pattern);
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;  // a test that left something undeletable must not also crash here
    std::filesystem::remove_all(_path, ignored);
}

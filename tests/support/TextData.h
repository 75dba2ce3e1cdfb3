#pragma once
// Data written inside a test, loaded through the real loader with an empty data folder of its own.
// Mixed into test fixtures beside ::testing::Test.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/DataLoader.h"
#include "support/TempDir.h"

class TextData {
protected:
    bool LoadAssets(std::string_view yaml, std::string fileName) {
        return loader.LoadAssetsFromText(yaml, std::move(fileName), errors);
    }
    std::string Listing() const { return ListErrors(errors); }

    TempDir dir;
    DataLoader loader{dir / "data"};
    std::vector<LoadError> errors;
};

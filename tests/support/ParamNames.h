#pragma once

// Readable names for parameterised tests: the case's own `label` field, with anything that is not a
// letter or digit made an underscore (gtest allows only those), so a case reads
// "Refused/TrailingLetters" instead of a dump of its bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct LabelName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        std::string name = param.param.label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name.empty() ? "case" + std::to_string(param.index) : name;
    }
};

#pragma once
// Helpers shared by the document writer's tests: a scratch folder per test.

#include "platform/odb/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace varrowmere::test {

class ScratchFolderTest : public ::testing::Test {
  protected:
    TempFolder scratch{"varrowmere-office-test"};
    std::string at(const std::string& name) const { return scratch.path() + "/" + name; }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace varrowmere::test

// The data files staged in the run directory (PC_RUN_DIR), read whole by the tests of what
// the generators made and of the loaders that read them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef PC_RUN_DIR
#error "PC_RUN_DIR must name the staged run directory"
#endif

namespace pc::testing {

// The bytes of the run directory's file `name`; a test failure, and no bytes, when it
// cannot be read.
inline std::vector<std::uint8_t> read_run_file(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(PC_RUN_DIR) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pc::testing

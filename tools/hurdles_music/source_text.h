// The text sources of the music: lines split into words, '#' starting a comment, and the
// errors that name the file and line where a source is wrong.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace hurdles_music {

struct SourceLine {
    int number = 0;  // 1-based
    std::vector<std::string> words;
};

// Every line of `path` that has words, comments removed; throws when it cannot be read.
std::vector<SourceLine> read_source(const std::filesystem::path& path);

// "<file>:<line>: <what>".
struct SourceError : std::runtime_error {
    SourceError(const std::filesystem::path& file, int line, const std::string& what);
};

// The whole word as a decimal number within [lo, hi], or a SourceError.
int parse_number(const std::string& word, int lo, int hi, const std::filesystem::path& file,
                 int line, const std::string& what);

}  // namespace hurdles_music

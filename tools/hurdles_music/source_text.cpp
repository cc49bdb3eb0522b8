/*
 * Splits source text into numbered lines of words and reads bounded numbers from those words.
 * Errors found later can name the place, because each SourceLine keeps its number in the file.
 */
#include "tools/hurdles_music/source_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace hurdles_music {

std::vector<SourceLine> read_source(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<SourceLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are dropped, so numbers match what an editor
        // shows.
        ++number;
        // A '#' cuts the line even inside a word.
        if (const auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        SourceLine line{number, {}};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

SourceError::SourceError(const std::filesystem::path& file, int line, const std::string& what)
    : std::runtime_error(file.filename().string() + ":" + std::to_string(line) + ": " + what) {}

int parse_number(const std::string& word, int lo, int hi, const std::filesystem::path& file,
                 int line, const std::string& what) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character that doesn't fit, so ptr != end rejects "7x"; an
    // empty word or an overflow shows in ec.
    if (ec != std::errc{} || ptr != end || value < lo || value > hi)
        throw SourceError(file, line,
                          what + " must be a number from " + std::to_string(lo) + " to " +
                              std::to_string(hi) + ", not \"" + word + "\"");
    return value;
}

}  // namespace hurdles_music

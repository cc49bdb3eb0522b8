// The event log read back ("<virtual ms> <words>" a line): its lines, those whose words
// begin with given words, and how many there are.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pc::testing {

struct LogLine {
    double ms;
    std::string words;
};

inline std::vector<LogLine> parse_log(std::string_view text) {
    std::vector<LogLine> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        lines.push_back({std::stod(line.substr(0, space)), line.substr(space + 1)});
    }
    return lines;
}

// The lines from `from_ms` on whose words begin with `prefix`.
inline std::vector<LogLine> starting(const std::vector<LogLine>& log, std::string_view prefix,
                                     double from_ms = -1) {
    std::vector<LogLine> out;
    for (const LogLine& l : log)
        if (l.ms >= from_ms && l.words.starts_with(prefix)) out.push_back(l);
    return out;
}

inline long count_lines(const std::vector<LogLine>& log, std::string_view prefix) {
    return static_cast<long>(starting(log, prefix).size());
}
inline long count_lines(std::string_view log_text, std::string_view prefix) {
    return count_lines(parse_log(log_text), prefix);
}

}  // namespace pc::testing

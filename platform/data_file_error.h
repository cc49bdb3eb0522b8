// A program found that a data file it needs is missing or unusable. The loaders collect
// every problem first, then stop the program with one message that lists them all; the
// front end puts the machine back (text mode, vectors) and exits with a non-zero status.
//
// Every problem has one wording, whatever the loader:
//   "<file>", <what the file is>: <what is wrong> (looked for in <where>)
// e.g. "ludki.bin", the people images: too short: 4 800 bytes needed, the file has 1 byte
// (looked for in the current directory).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos.h"

namespace pc {

// A number of bytes as the messages write it: "1 byte", "0 bytes", "27 180 bytes".
inline std::string bytes_text(std::int64_t n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string grouped = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped + (n == 1 ? " byte" : " bytes");
}

// Why a data file did not open (the DOS error of the failed open): "missing",
// "unreadable (...)", "too large (...)".
inline std::string why_not_opened(DosError error) {
    switch (error) {
        case DosError::kFileNotFound:
            return "missing";
        case DosError::kAccessDenied:
            return "unreadable (it is there, but cannot be read as a file)";
        case DosError::kFileTooLarge:
            return "too large (2 GiB or more, beyond what DOS addresses)";
        case DosError::kTooManyOpenFiles:
            return "not opened: every DOS file handle is in use";
        default:
            return "not opened (DOS error " + std::to_string(static_cast<int>(error)) + ")";
    }
}

// A file shorter than what its reader needs.
inline std::string too_short(std::int64_t needed, std::int64_t has) {
    return "too short: " + bytes_text(needed) + " needed, the file has " + bytes_text(has);
}

// A file that opened, but whose read gave fewer bytes than its length promised.
inline constexpr const char* kNotReadToItsEnd = "could not be read to its end";

// One problem in the wording of every loader (above).
inline std::string data_problem(const std::string& file, const std::string& what,
                                const std::string& wrong, const std::string& where) {
    return "\"" + file + "\", " + what + ": " + wrong + " (looked for in " + where + ")";
}

// When the program stopped: before it had started (its start-up and title) or while it
// was running (a file deleted or cut since it was checked).
enum class DataStage { kStarting, kRunning };

struct DataFileError : std::runtime_error {
    explicit DataFileError(std::vector<std::string> list, DataStage when = DataStage::kStarting)
        : std::runtime_error(join(list)), problems(std::move(list)), stage(when) {}
    std::vector<std::string> problems;
    DataStage stage;

    // What the front end says before the problems: "cannot start" or "cannot go on".
    const char* heading() const {
        return stage == DataStage::kRunning ? "cannot go on" : "cannot start";
    }

    static std::string join(const std::vector<std::string>& list) {
        std::string s;
        for (const auto& p : list) s += p + "\n";
        return s;
    }
};

class DataProblems {
  public:
    // `file` as the program names it, `what` the file is, `wrong` with it, `where` it was
    // looked for. The same problem found again (the same file read twice, from places that
    // may differ) stays one line, naming every place.
    void add(const std::string& file, const std::string& what, const std::string& wrong,
             const std::string& where) {
        for (Problem& p : list_) {
            if (p.file != file || p.what != what || p.wrong != wrong) continue;
            if (where.find(p.where) != std::string::npos)
                p.where = where;
            else if (p.where.find(where) == std::string::npos)
                p.where += " and " + where;
            return;
        }
        list_.push_back({file, what, wrong, where});
    }
    bool empty() const { return list_.empty(); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const Problem& p : list_)
            out.push_back(data_problem(p.file, p.what, p.wrong, p.where));
        return out;
    }
    void throw_if_any(DataStage when = DataStage::kStarting) const {
        if (!list_.empty()) throw DataFileError(lines(), when);
    }

  private:
    struct Problem {
        std::string file, what, wrong, where;
    };
    std::vector<Problem> list_;
};

}  // namespace pc

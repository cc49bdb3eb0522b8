// A program found that a data file it needs is missing or unusable. The loaders collect
// every problem first, then stop the program with one message that lists them all; the
// front end puts the machine back (text mode, vectors) and exits with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace pc {

// Why a data file did not open (the DOS error of the failed open), in words that follow
// "is" in a problem: "missing", "unreadable", "too large ...".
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

struct DataFileError : std::runtime_error {
    explicit DataFileError(std::vector<std::string> list)
        : std::runtime_error(join(list)), problems(std::move(list)) {}
    std::vector<std::string> problems;

    static std::string join(const std::vector<std::string>& list) {
        std::string s;
        for (const auto& p : list) s += p + "\n";
        return s;
    }
};

class DataProblems {
  public:
    // `file` as the program names it, `what` was expected, `where` it was looked for.
    void add(const std::string& file, const std::string& what, const std::string& where) {
        list_.push_back("\"" + file + "\": " + what + " (looked for in " + where + ")");
    }
    bool empty() const { return list_.empty(); }
    void throw_if_any() const {
        if (!list_.empty()) throw DataFileError(list_);
    }

  private:
    std::vector<std::string> list_;
};

}  // namespace pc

// The figure-set files and the people images: headerless arrays read whole into the
// program's tables. A file that is missing or shorter than its table stops the program;
// nothing past the figures of the set (or past the 4800 people bytes) is read.
#include <span>
#include <string>

#include "common/data_files.h"
#include "crates/ekran.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace crates {

std::uint8_t f0tab[kMaxFigures * kFigureBytes] = {};
std::uint8_t ltab[kPeopleBytes] = {};

namespace {

// Reads exactly `into.size()` bytes of `name` into `into`, or adds what was wrong.
void read_whole(const char* name, std::span<std::uint8_t> into, const std::string& expected,
                pc::DataProblems& problems) {
    const int handle = open_data_file(name);
    if (handle < 0) {
        problems.add(name, pc::why_not_opened(pc::dos_error()) + "; expected " + expected,
                     data_file_places());
        return;
    }
    const std::int32_t length = pc::dos_length(handle);
    if (length < static_cast<std::int32_t>(into.size())) {
        problems.add(name, std::to_string(length) + " bytes, too short; expected " + expected,
                     data_file_places());
        pc::dos_close(handle);
        return;
    }
    if (pc::dos_read(handle, into) != static_cast<int>(into.size()))
        problems.add(name, "could not be read to its end; expected " + expected,
                     data_file_places());
    pc::dos_close(handle);
}

}  // namespace

void pliki(int set) {
    if (set < 0 || set >= static_cast<int>(kFigureSets.size())) return;
    const FigureSet& s = kFigureSets[static_cast<std::size_t>(set)];
    const auto bytes = static_cast<std::size_t>(s.figures) * kFigureBytes;
    pc::DataProblems problems;
    read_whole(s.file, std::span<std::uint8_t>(f0tab, bytes),
               std::to_string(bytes) + " bytes (" + std::to_string(s.figures) +
                   " figures of 26 rows of 4 bytes)",
               problems);
    problems.throw_if_any();
}

void ludplik() {
    pc::DataProblems problems;
    read_whole(kPeopleFile, std::span<std::uint8_t>(ltab),
               std::to_string(kPeopleBytes) +
                   " bytes (three layers of 32 rows of 50 bytes: ten poses of 40 x 32 pixels)",
               problems);
    problems.throw_if_any();
}

}  // namespace crates

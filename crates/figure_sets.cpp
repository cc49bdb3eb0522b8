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
void read_whole(const char* name, std::span<std::uint8_t> into, const std::string& what,
                pc::DataProblems& problems) {
    const int handle = open_data_file(name);
    if (handle < 0) {
        problems.add(name, what, pc::why_not_opened(pc::dos_error()), data_file_places());
        return;
    }
    const std::int32_t length = pc::dos_length(handle);
    const auto needed = static_cast<std::int32_t>(into.size());
    if (length < needed) {
        problems.add(name, what, pc::too_short(needed, length), data_file_places());
        pc::dos_close(handle);
        return;
    }
    if (pc::dos_read(handle, into) != needed)
        problems.add(name, what, pc::kNotReadToItsEnd, data_file_places());
    pc::dos_close(handle);
}

}  // namespace

void pliki(int set) {
    if (set < 0 || set >= static_cast<int>(kFigureSets.size())) return;
    const FigureSet& s = kFigureSets[static_cast<std::size_t>(set)];
    const auto bytes = static_cast<std::size_t>(s.figures) * kFigureBytes;
    pc::DataProblems problems;
    read_whole(s.file, std::span<std::uint8_t>(f0tab, bytes), s.what, problems);
    stop_if_any(problems);
}

void ludplik() {
    pc::DataProblems problems;
    read_whole(kPeopleFile, std::span<std::uint8_t>(ltab), kPeopleWhat, problems);
    stop_if_any(problems);
}

}  // namespace crates

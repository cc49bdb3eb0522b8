// Loading the fonts and the emblem files from the current directory (or, when it lacks
// one, from the program's directory: common/data_files.h). Each file is read in
// one piece into its buffer; a missing file, an 8x14 font cut short or a large font
// without a usable glyph for a character of the programs' texts stops the program with
// one data error that lists every problem found.
#include <string>

#include "common/data_files.h"
#include "common/text.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace {

// The current directory first, then beside the program (common/data_files.h).
int open_font(const char* name) {
    return open_data_file(name);
}
std::string where() {
    return data_file_places();
}

// Reads up to buffer.size() bytes of `name` in one read: the byte count, -1 when it does
// not open (pc::dos_error() says why).
int read_whole(const char* name, std::span<std::uint8_t> buffer) {
    const int handle = open_font(name);
    if (handle < 0) return -1;
    const int count = pc::dos_read(handle, buffer);
    pc::dos_close(handle);
    return count < 0 ? 0 : count;
}

}  // namespace

void wczytaj_font_2k(pc::DataProblems& problems) {
    const int count = read_whole(kFont2kFile, {font_2k, kFont2kSize});
    if (count < 0) {
        problems.add(kFont2kFile, kFont2kWhat, pc::why_not_opened(pc::dos_error()), where());
        return;
    }
    const std::string wrong = font_2k_problem(font_2k, static_cast<std::size_t>(count));
    if (!wrong.empty()) problems.add(kFont2kFile, kFont2kWhat, wrong, where());
}

void wczytaj_fontm(pc::DataProblems& problems) {
    const int count = read_whole(kFontmFile, {fontm, kFontmSize});
    if (count < 0)
        problems.add(kFontmFile, kFontmWhat, pc::why_not_opened(pc::dos_error()), where());
    else if (static_cast<std::size_t>(count) < kFontmSize)
        problems.add(kFontmFile, kFontmWhat, pc::too_short(kFontmSize, count), where());
}

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

// The emblem is read into a buffer of its own and released again; nothing draws it. A
// file shorter than the emblem is refused, as the start-up check refuses it.
void wczytaj_z_bin(pc::DataProblems& problems) {
    constexpr std::uint16_t kSize = 2048;
    const int handle = open_data_file("Z.BIN");
    if (handle < 0) {
        problems.add("Z.BIN", kEmblemWhat, pc::why_not_opened(pc::dos_error()), where());
        return;
    }
    const pc::FarPtr buffer = pc::farmalloc(kSize);
    const int count =
        buffer.is_null() ? pc::dos_length(handle) : pc::dos_read_far(handle, buffer, kSize);
    pc::dos_close(handle);
    if (!buffer.is_null()) pc::farfree(buffer);
    if (count < kSize) problems.add("Z.BIN", kEmblemWhat, pc::too_short(kSize, count), where());
}

void wczytanie_fontu() {
    pc::DataProblems problems;
    wczytaj_font_2k(problems);
#if defined(PC_VARIANT_HURDLES)
    wczytaj_fontm(problems);
#endif
    stop_if_any(problems);
}

#endif

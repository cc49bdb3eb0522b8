// Loading the fonts and the emblem files from the current directory (or, when it lacks
// one, from the program's directory: common/data_files.h). Each file is read in
// one piece into its buffer; a missing file, an 8x14 font cut short or a large font
// without a usable glyph for a character of the programs' texts stops the program with
// one data error that lists every problem found.
#include <string>

#include "common/data_files.h"
#include "common/font_2k_glyph.h"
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
constexpr const char* kFont2kFile = "font24.2kf";
constexpr const char* kFontmFile = "e14x8.fon";

// Reads up to buffer.size() bytes of `name` in one read: the byte count, -1 when it does
// not open (pc::dos_error() says why).
int read_whole(const char* name, std::span<std::uint8_t> buffer) {
    const int handle = open_font(name);
    if (handle < 0) return -1;
    const int count = pc::dos_read(handle, buffer);
    pc::dos_close(handle);
    return count < 0 ? 0 : count;
}

std::string character_name(std::uint8_t c) {
    char hex[8];
    static constexpr char kDigits[] = "0123456789ABCDEF";
    hex[0] = '0';
    hex[1] = 'x';
    hex[2] = kDigits[c >> 4];
    hex[3] = kDigits[c & 15];
    hex[4] = '\0';
    std::string name = hex;
    if (c >= 0x21 && c < 0x7F) name += std::string(" '") + static_cast<char>(c) + "'";
    return name;
}

}  // namespace

void wczytaj_font_2k(pc::DataProblems& problems) {
    const int count = read_whole(kFont2kFile, {font_2k, kFont2kSize});
    if (count < 0) {
        problems.add(
            kFont2kFile,
            "the large two-layer font (27 180 bytes) is " + pc::why_not_opened(pc::dos_error()),
            where());
        return;
    }
    const auto found = font_2k_glyph::first_problem({font_2k, static_cast<std::size_t>(count)});
    if (found)
        problems.add(kFont2kFile,
                     "the large two-layer font needs a glyph for character " +
                         character_name(found->code) + ", but " + found->what + " (" +
                         std::to_string(count) + " bytes read)",
                     where());
}

void wczytaj_fontm(pc::DataProblems& problems) {
    const int count = read_whole(kFontmFile, {fontm, kFontmSize});
    if (count < 0)
        problems.add(kFontmFile,
                     "the 8x14 font (3 584 bytes) is " + pc::why_not_opened(pc::dos_error()),
                     where());
    else if (static_cast<std::size_t>(count) < kFontmSize)
        problems.add(kFontmFile,
                     "the 8x14 font needs 3 584 bytes (256 characters of 14 rows), the file "
                     "has only " +
                         std::to_string(count),
                     where());
}

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

void wczytanie_fontu() {
    pc::DataProblems problems;
    wczytaj_font_2k(problems);
#if defined(PC_VARIANT_HURDLES)
    wczytaj_fontm(problems);
#endif
    problems.throw_if_any();
}

// The emblem is read into a buffer of its own and released again; nothing draws it.
void wczytaj_z_bin(pc::DataProblems& problems) {
    constexpr std::uint16_t kSize = 2048;
    const int handle = open_data_file("Z.BIN");
    if (handle < 0) {
        problems.add("Z.BIN", "the emblem (2 048 bytes) is " + pc::why_not_opened(pc::dos_error()),
                     where());
        return;
    }
    const pc::FarPtr buffer = pc::farmalloc(kSize);
    if (!buffer.is_null()) pc::dos_read_far(handle, buffer, kSize);
    pc::dos_close(handle);
    if (!buffer.is_null()) pc::farfree(buffer);
}

#endif

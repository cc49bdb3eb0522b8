// Fuzz target "font24_2kf": the large font as the common loader reads it into font_2k
// (hurdles' copy of the common code), the font check over exactly the file's bytes, and
// the text routines drawing every code from the loaded image. None of them may read
// outside the bytes it is given; the loader, the check and the glyph reader must agree
// with the format's model (font_reference.h).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

#include "common/text.h"
#include "font_reference.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "glyph_budget.h"
#include "platform/pc.h"

namespace {

// Pen positions of the text, one per iteration: on screen, left of the screen's edge, at
// its bottom right corner (the 16-bit destination wraps), above its top.
constexpr struct { int x, y; } kPens[] = {{8, 60}, {-13, 200}, {630, 479}, {300, 3}};

// The record of `c` as program code finds it: its table entry counted from byte 512,
// nothing when that lies beyond font_2k.
const std::uint8_t* table_record(std::uint8_t c) {
    const std::size_t at = 512 + (font_2k[2 * c] | font_2k[2 * c + 1] << 8);
    return at < kFont2kSize ? font_2k + at : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    std::memset(font_2k, 0, sizeof font_2k);
    pc::fuzz::write_file("font24.2kf", file);
    pc::fuzz::FreshMachine machine;

    pc::DataProblems problems;
    wczytaj_font_2k(problems);
    const auto lines = pc::fuzz::problem_lines(problems);
    FUZZ_CHECK(lines.size() <= 1);
    if (!lines.empty()) FUZZ_CHECK(lines[0].starts_with("\"font24.2kf\""));

    // The loader and the check against the format's model: over the bytes the loader
    // read, over exactly the file's bytes, and the glyph reader over both images.
    const std::size_t read = std::min(size, kFont2kSize);
    FUZZ_CHECK(lines.empty() == pc::fuzz::reference_accepts({data, read}));
    const char* wrong = check_font_2k(data, size);
    FUZZ_CHECK(wrong != nullptr);
    FUZZ_CHECK((*wrong == '\0') == pc::fuzz::reference_accepts({data, size}));
    pc::fuzz::check_glyph_reader({data, size});
    pc::fuzz::check_glyph_reader({font_2k, kFont2kSize});

    pc::bios_set_mode(0x12);
    const unsigned choice = pc::fuzz::input_choice(data, size);
    const auto drawable =
        pc::fuzz::drawable_codes({font_2k, kFont2kSize}, static_cast<std::uint8_t>(choice));
    const auto& pen = kPens[(choice >> 8) % std::size(kPens)];
    pisz_2k(pen.x, pen.y, pc::fuzz::drawable_text(drawable).c_str(), 1, 14, 4);
    for (int c = 0; c < 256; ++c) {
        if (!drawable[c]) continue;
        const auto code = static_cast<std::uint8_t>(c);
        rysuj_znak_2k(table_record(code), static_cast<std::uint16_t>(c * 331), code & 7u, 9, 2);
    }
    // Records that start in the image's last bytes run past its end.
    for (std::size_t back = 1; back <= 4; ++back)
        rysuj_znak_2k(font_2k + kFont2kSize - back, 1000, 3, 5, 6);
    return 0;
}

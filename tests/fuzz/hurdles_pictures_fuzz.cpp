// Fuzz target "hurdles_pictures": the four picture files of hurdles, read by screen_virtual.
// The input's first byte picks the file that the rest of the input becomes (bits 0-1) and
// whether the other three are there, complete and transparent (bit 7 clear), or missing.
// A file that holds its header and four bands (62 + 128 x stride bytes) is painted layer by
// layer into hidden rows 0-31, its 0 bits in each band's colour, exactly as an independent
// decoding of the bytes says; every missing or shorter file is reported, all in one error,
// each once.
#include <string>
#include <vector>

#include "common/draw.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "hurdles/screen.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"
#include "platform/vga.h"

namespace {

// The format, restated: file, bytes a stored row, bytes used, first hidden byte column,
// colour of bands 0-3 (-1: not read), mirrored into columns 31 - i.
struct Format {
    const char* name;
    int stride, used, column;
    int colour[4];
    bool mirrored;
};
constexpr Format kFormats[4] = {
    {"SKOCZEK.BMP", 16, 16, 0, {12, 14, 15, 0}, true},
    {"SKOCZEKG.BMP", 16, 16, 32, {12, 14, 15, 0}, false},
    {"SKOCZANF.BMP", 12, 10, 48, {12, 14, 15, 0}, false},
    {"PLOTEK.BMP", 8, 8, 58, {-1, 12, 15, 0}, false},
};
constexpr std::uint8_t kSky = 11;

std::size_t needed(const Format& f) {
    return 62 + 128 * static_cast<std::size_t>(f.stride);
}

// Hidden rows 0-31 as the bytes of `f` paint them over the sky.
std::vector<std::uint8_t> expected_rows(const Format& f, const std::uint8_t* bytes) {
    std::vector<std::uint8_t> rows(640 * 32, kSky);
    for (int band = 3; band >= 0; --band) {
        if (f.colour[band] < 0) continue;
        for (int k = 0; k < 32; ++k) {
            const std::uint8_t* row = bytes + 62 + (band * 32 + k) * f.stride;
            const int y = 31 - k;
            for (int x = 0; x < f.used * 8; ++x) {
                if ((row[x / 8] >> (7 - x % 8)) & 1) continue;
                const auto c = static_cast<std::uint8_t>(f.colour[band]);
                rows[static_cast<std::size_t>(y * 640 + f.column * 8 + x)] = c;
                if (f.mirrored) rows[static_cast<std::size_t>(y * 640 + 255 - x)] = c;
            }
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t selector = size > 0 ? data[0] : 0;
    const std::uint8_t* content = size > 0 ? data + 1 : data;
    const std::size_t length = size > 0 ? size - 1 : 0;
    const int chosen = selector & 3;
    const bool others_missing = (selector & 0x80) != 0;

    // What each file in the scratch directory holds now, so that unchanged files are not
    // written again.
    enum class Held { kUnknown, kInput, kTransparent, kMissing };
    static Held held[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Format& f = kFormats[i];
        const Held want = i == chosen      ? Held::kInput
                          : others_missing ? Held::kMissing
                                           : Held::kTransparent;
        if (want == held[i] && want != Held::kInput) continue;
        if (want == Held::kInput)
            pc::fuzz::write_file(f.name, {content, length});
        else if (want == Held::kMissing)
            pc::fuzz::remove_file(f.name);
        else
            pc::fuzz::write_file(f.name, std::vector<std::uint8_t>(needed(f), 0xFF));
        held[i] = want;
    }
    pc::fuzz::FreshMachine machine;
    pc::bios_set_mode(0x12);
    svscreen = kVisibleSegment;
    shscreen = kHiddenSegment;

    std::vector<std::string> problems;
    try {
        hurdles::screen_virtual();
    } catch (const pc::DataFileError& e) {
        problems = e.problems;
    }

    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i) {
        const bool bad = i == chosen ? length < needed(kFormats[i]) : others_missing;
        if (bad) expected.push_back(std::string("\"") + kFormats[i].name + "\"");
    }
    FUZZ_CHECK(problems.size() == expected.size());
    for (std::size_t i = 0; i < problems.size(); ++i)
        FUZZ_CHECK(problems[i].starts_with(expected[i]));
    if (!problems.empty()) return 0;

    const auto rows = expected_rows(kFormats[chosen], content);
    pc::Vga& vga = machine->vga();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 640; ++x)
            FUZZ_CHECK(vga.pixel(x, 480 + y) == rows[static_cast<std::size_t>(y * 640 + x)]);
    return 0;
}

// Fuzz target "mapy_bin": the eleven sprite bitmaps of shooter. A file of 7 484 to 65 000
// bytes whose eleven headers (width in bytes, rows) are those of the fixed layout gives
// the eleven pointers into the loaded file; any other file is reported once and leaves
// every pointer null.
#include <string>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/pc.h"
#include "shooter/config.h"
#include "shooter/frame.h"
#include "shooter/playfield.h"

namespace {

// Offset, width and rows of each bitmap in the file.
constexpr struct {
    std::uint16_t offset, width, rows;
} kLayout[shooter::kBitmapCount] = {{0, 2, 36},    {292, 6, 48},  {1448, 6, 48}, {2604, 6, 48},
                                    {3760, 8, 18}, {4340, 6, 50}, {5544, 6, 50}, {6748, 3, 15},
                                    {6932, 3, 15}, {7116, 3, 15}, {7300, 3, 15}};

std::uint16_t word_at(const std::uint8_t* data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

bool usable(const std::uint8_t* data, std::size_t size) {
    if (size < shooter::kMapyBytes || size > static_cast<std::size_t>(shooter::kMaxFile))
        return false;
    for (const auto& b : kLayout)
        if (word_at(data, b.offset) != b.width || word_at(data, b.offset + 2) != b.rows)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::fuzz::write_file("mapy.bin", {data, size});
    pc::fuzz::FreshMachine machine;
    shooter::data_dir[0] = '\0';
    shooter::mapy = {};
    for (pc::FarPtr& b : shooter::bitmaps) b = pc::FarPtr{0x1234, 0x5678};

    pc::DataProblems problems;
    shooter::load_maps(problems);
    const auto lines = pc::fuzz::problem_lines(problems);
    if (!usable(data, size)) {
        FUZZ_CHECK(lines.size() == 1 && lines[0].starts_with("\"mapy.bin\""));
        for (const pc::FarPtr& b : shooter::bitmaps) FUZZ_CHECK(b.is_null());
        return 0;
    }
    FUZZ_CHECK(lines.empty() && !shooter::mapy.is_null());
    for (int i = 0; i < shooter::kBitmapCount; ++i) {
        const pc::FarPtr b = shooter::bitmaps[i];
        FUZZ_CHECK(b.linear() == shooter::mapy.linear() + kLayout[i].offset);
        FUZZ_CHECK(pc::peek(b) == kLayout[i].width && pc::peek(b + 2) == kLayout[i].rows);
    }
    return 0;
}

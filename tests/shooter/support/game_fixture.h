// A fresh emulated PC in mode 0x12 with the shooter's staged data files in its current
// directory, and helpers to read pixels and decode "mapy.bin" bitmaps.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/rgb.h"
#include "common/text.h"
#include "platform/vga.h"
#include "shooter/frame.h"
#include "shooter/options_dialog.h"
#include "shooter/play.h"
#include "shooter/playfield.h"
#include "shooter_fixture.h"

namespace shooter::testing {

// A file that can't be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> read_host_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// One bitmap of "mapy.bin" as colour numbers, row by row.
struct Bitmap {
    int width = 0;  // bytes
    int height = 0;
    std::vector<std::uint8_t> colours;  // (8 * width) x height
    // Does no range check: x must be below 8 * width and y below height.
    std::uint8_t at(int x, int y) const { return colours[y * 8 * width + x]; }
};

// A bitmap is two little-endian words, width in bytes and height, then four plane bytes for each
// group of eight pixels. With a width of 3, pixel (13, 1) is in group 1 * 3 + 1 = 4, whose bytes
// start at offset + 20; it is bit 2 of each, and lands at index 24 + 13 = 37.
inline Bitmap decode_bitmap(const std::vector<std::uint8_t>& file, std::size_t offset) {
    Bitmap b;
    b.width = file[offset] | file[offset + 1] << 8;
    b.height = file[offset + 2] | file[offset + 3] << 8;
    b.colours.resize(static_cast<std::size_t>(8 * b.width * b.height));
    for (int r = 0; r < b.height; ++r)
        for (int c = 0; c < b.width; ++c)
            for (int bit = 0; bit < 8; ++bit) {
                std::uint8_t colour = 0;
                for (int p = 0; p < 4; ++p) {
                    const std::uint8_t v = file[offset + 4 + 4 * (r * b.width + c) + p];
                    // The leftmost pixel is the highest bit of the byte, and plane p supplies bit
                    // p of the colour number.
                    colour |= static_cast<std::uint8_t>(((v >> (7 - bit)) & 1) << p);
                }
                b.colours[static_cast<std::size_t>(r * 8 * b.width + 8 * c + bit)] = colour;
            }
    return b;
}

inline constexpr std::size_t kBitmapOffsets[11] = {0,    292,  1448, 2604, 3760, 4340,
                                                   5544, 6748, 6932, 7116, 7300};

class GameTest : public ShooterTest {
  protected:
    void SetUp() override {
        ShooterTest::SetUp();
        // Each test works on its own copies, so it can overwrite a data file without harming the
        // staged one. The directory belongs to the base fixture, which therefore has to be set up
        // first.
        for (const auto& entry : std::filesystem::directory_iterator(PC_RUN_DIR))
            if (entry.is_regular_file() && entry.path().filename() != "shooter")
                std::filesystem::copy_file(entry.path(), dir() / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        // ShooterTest does not reset these globals, and they would otherwise carry over from an
        // earlier test.
        paleta = {};
        font_2k_copy = {};
        font_2k_copy_size = 0;
        std::memset(objects, 0, sizeof objects);
        launcher_index = 6;
        stage = 1;
        hits = 0;
        hard = 0;
        pc::bios_set_mode(0x12);
    }
    void TearDown() override {
        paleta = {};
        font_2k_copy = {};
        font_2k_copy_size = 0;
        ShooterTest::TearDown();
    }

    // The files the game screens need: "mapy.bin", "paleta.rgb" and the second font copy.
    void load_game_files() {
        pc::DataProblems problems;
        load_maps(problems);
        load_palette(problems);
        std::uint16_t length = 0;
        font_2k_copy = load_file("font24.2kf", &length);
        font_2k_copy_size = length;
        ASSERT_TRUE(problems.empty());
        // The font's loader gets no problem list, so a failure shows only as a null pointer.
        ASSERT_FALSE(font_2k_copy.is_null());
    }
    std::vector<std::uint8_t> mapy_file() { return read_host_file(dir() / "mapy.bin"); }

    std::uint8_t pixel(int x, int y) { return m().vga().pixel(x, y); }
    // The four plane bytes at `offset`, packed plane 0 lowest.
    std::uint32_t planes_at(std::uint16_t offset) {
        std::uint32_t v = 0;
        for (int p = 0; p < 4; ++p)
            v |= static_cast<std::uint32_t>(m().vga().plane_byte(p, offset)) << (8 * p);
        return v;
    }
    // The inverse of planes_at(): 0x44332211 puts 0x11 into plane 0 and 0x44 into plane 3.
    void set_planes(std::uint16_t offset, std::uint32_t v) {
        for (int p = 0; p < 4; ++p)
            m().vga().set_plane_byte(p, offset, static_cast<std::uint8_t>(v >> (8 * p)));
    }
};

}  // namespace shooter::testing

// A fresh emulated PC in mode 0x12 for the display-layer tests, the program globals of the
// display layer put back to their start values, and helpers to paint and compare planes,
// to set the graphics controller and to build small large-font images.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/draw.h"
#include "common/rgb.h"
#include "common/text.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"
#include "platform/vga.h"
#include "support/machine_fixture.h"

namespace display_test {

using Planes = std::vector<std::uint8_t>;  // the four planes one after the other

class DisplayTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        pc::bios_set_mode(0x12);
        std::memset(font_2k, 0, sizeof font_2k);
        std::memset(fontm, 0, sizeof fontm);
#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
        std::memset(bufor, 0, sizeof bufor);
        svscreen = kVisibleSegment;
        shscreen = kHiddenSegment;
#endif
#if defined(PC_VARIANT_HURDLES)
        std::memset(bbufor, 0, sizeof bbufor);
#endif
#if defined(PC_VARIANT_SHOOTER)
        paleta = {};
        font_2k_copy = {};
        font_2k_copy_size = 0;
        std::memset(znaczek_bin, 0, sizeof znaczek_bin);
#endif
    }

    pc::Vga& vga() {
        return m().vga();
    }
    // Writes register `index` of the graphics controller through its ports; reads it back
    // from the device.
    void gc(std::uint8_t index, std::uint8_t value) {
        pc::outportb(0x3CE, index);
        pc::outportb(0x3CF, value);
    }
    std::uint8_t gc_reg(int index) {
        return vga().graphics().reg(index);
    }

    void set_pixel(int x, int y, std::uint8_t colour) {
        const auto off = static_cast<std::uint16_t>(y * 80 + x / 8);
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        for (int p = 0; p < 4; ++p) {
            std::uint8_t b = vga().plane_byte(p, off);
            b = (colour >> p) & 1 ? (b | bit) : (b & ~bit);
            vga().set_plane_byte(p, off, b);
        }
    }

  public:
    // Every pixel of rows y0..y1 gets a colour of its own position, so that a pixel
    // that must keep its colour shows any change.
    static std::uint8_t background(int x, int y) {
        return static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
    }

  protected:
    void paint_background(int y0 = 0, int y1 = 479) {
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < 640; ++x) set_pixel(x, y, background(x, y));
    }
    // Writes DAC entries from `first` through the DAC's ports (3 bytes per entry).
    void set_dac(int first, const std::vector<std::uint8_t>& rgb) {
        pc::outportb(0x3C8, static_cast<std::uint8_t>(first));
        for (std::uint8_t v : rgb) pc::outportb(0x3C9, v);
    }
    // Entries first..first+count-1 of the DAC as R, G, B bytes.
    std::vector<std::uint8_t> dac(int first, int count) {
        std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto& e = vga().dac_entry(first + i);
            rgb[3 * i] = e.r;
            rgb[3 * i + 1] = e.g;
            rgb[3 * i + 2] = e.b;
        }
        return rgb;
    }
    // Moves on to 1 ms into the next frame, well before its vertical retrace; returns
    // that frame, whose retrace is the next one.
    std::int64_t start_mid_frame() {
        const std::int64_t f = pc::Vga::frame_at(m().now()) + 1;
        m().spend(pc::Vga::frame_start(f) + pc::kMillisecond - m().now());
        return f;
    }

    Planes planes() {
        Planes all;
        for (int p = 0; p < 4; ++p) {
            const auto plane = vga().plane(p);
            all.insert(all.end(), plane.begin(), plane.end());
        }
        return all;
    }
};

// Keeps DAC entries 0-63 as they are at the start of every vertical retrace.
class DacRecorder : public pc::HostHooks {
  public:
    explicit DacRecorder(pc::Machine& m) : m_(m) { m_.set_host(this); }
    ~DacRecorder() override { m_.set_host(nullptr); }
    void frame(pc::Time when) override {
        std::vector<std::uint8_t> rgb(192);
        for (int i = 0; i < 64; ++i) {
            const auto& e = m_.vga().dac_entry(i);
            rgb[3 * i] = e.r;
            rgb[3 * i + 1] = e.g;
            rgb[3 * i + 2] = e.b;
        }
        snapshots.push_back(std::move(rgb));
        times.push_back(when);
    }
    std::vector<std::vector<std::uint8_t>> snapshots;
    std::vector<pc::Time> times;

  private:
    pc::Machine& m_;
};

// A large-font image built glyph by glyph: the table at 0, records from byte 512 on.
class Font2kImage {
  public:
    struct Glyph {
        std::uint8_t width, height, rise, advance;
        std::vector<std::uint8_t> layer1, layer2;  // width x height bytes each
    };

    // A 1 x 1 glyph (advance 9) for every character the programs write, so that the
    // image passes the loaders' check.
    static Font2kImage complete() {
        Font2kImage image;
        for (int c = 0; c < 256; ++c)
            if (written(static_cast<std::uint8_t>(c)))
                image.add(static_cast<std::uint8_t>(c), {1, 1, 1, 9, {0x80}, {0x00}});
        return image;
    }
    static bool written(std::uint8_t c) {
        static constexpr std::uint8_t kPolish[] = {0x86, 0x8D, 0x8F, 0x90, 0x91, 0x92,
                                                   0x95, 0x98, 0x9C, 0x9E, 0xA0, 0xA1,
                                                   0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
        for (char s : std::string_view("!-<>:,."))
            if (c == static_cast<std::uint8_t>(s)) return true;
        for (std::uint8_t p : kPolish)
            if (c == p) return true;
        return false;
    }

    // Appends the record and points the table entry of `c` at it.
    Font2kImage& add(std::uint8_t c, const Glyph& g) {
        set_entry(c, static_cast<std::uint16_t>(records_.size()));
        records_.insert(records_.end(), {g.width, g.height, g.rise, g.advance});
        records_.insert(records_.end(), g.layer1.begin(), g.layer1.end());
        records_.insert(records_.end(), g.layer2.begin(), g.layer2.end());
        return *this;
    }
    // Points the table entry of `c` at `offset` (counted from byte 512).
    Font2kImage& set_entry(std::uint8_t c, std::uint16_t offset) {
        table_[2 * c] = static_cast<std::uint8_t>(offset);
        table_[2 * c + 1] = static_cast<std::uint8_t>(offset >> 8);
        return *this;
    }
    std::uint16_t offset_of(std::uint8_t c) const {
        return static_cast<std::uint16_t>(table_[2 * c] | table_[2 * c + 1] << 8);
    }

    // The table and the records, padded with zeros to `size` bytes when given.
    std::vector<std::uint8_t> bytes(std::optional<std::size_t> size = std::nullopt) const {
        std::vector<std::uint8_t> all(table_.begin(), table_.end());
        all.insert(all.end(), records_.begin(), records_.end());
        if (size) all.resize(*size, 0);
        return all;
    }
    // Copies the image into font_2k (the first copy), the rest of it zero.
    void install() const {
        const auto all = bytes();
        std::memset(font_2k, 0, sizeof font_2k);
        std::memcpy(font_2k, all.data(), std::min(all.size(), sizeof font_2k));
    }

  private:
    std::array<std::uint8_t, 512> table_{};
    std::vector<std::uint8_t> records_;
};

using Pixel = std::pair<int, int>;
using PixelColours = std::map<Pixel, std::uint8_t>;

// Where the glyph's layers put colour 1 and colour 2 when drawn at x, reference row y.
inline void add_glyph(PixelColours& pixels, const Font2kImage::Glyph& g, int x, int y,
                      std::uint8_t colour1, std::uint8_t colour2) {
    const int top = y - g.rise;
    for (const auto& [layer, colour] :
         {std::pair{&g.layer1, colour1}, std::pair{&g.layer2, colour2}})
        for (int row = 0; row < g.height; ++row)
            for (int px = 0; px < 8 * g.width; ++px)
                if (((*layer)[row * g.width + px / 8] >> (7 - px % 8)) & 1)
                    pixels[{x + px, top + row}] = colour;
}

// Rows y0..y1 of `vga` show `pixels` over DisplayTest's background and nothing else.
inline void expect_rows(pc::Vga& vga, int y0, int y1, const PixelColours& pixels) {
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < 640; ++x) {
            const auto it = pixels.find({x, y});
            const std::uint8_t expected =
                it != pixels.end() ? it->second : DisplayTest::background(x, y);
            ASSERT_EQ(vga.pixel(x, y), expected) << "pixel " << x << ", " << y;
        }
}

// An 8x14 font image in which character c has row i = (c + i) * 37 mod 256 (a different
// pattern for every row and character).
inline std::vector<std::uint8_t> fontm_image() {
    std::vector<std::uint8_t> image(kFontmSize);
    for (int c = 0; c < 256; ++c)
        for (int i = 0; i < 14; ++i) image[c * 14 + i] = static_cast<std::uint8_t>((c + i) * 37);
    return image;
}

// Large-font files that no loader may accept, each with what is wrong with it.
inline std::vector<std::pair<const char*, std::vector<std::uint8_t>>> broken_large_fonts() {
    const auto complete = Font2kImage::complete();
    const std::size_t end = complete.bytes().size();
    auto pointing_outside = complete;
    pointing_outside.set_entry(0x9C, static_cast<std::uint16_t>(end - 512 + 40));  // 'Ł'
    auto zero_size = complete;
    zero_size.add('k', {3, 0, 1, 9, {}, {}});
    auto layers_past = complete;
    layers_past.set_entry('7', static_cast<std::uint16_t>(end - 512));
    auto layers_past_bytes = layers_past.bytes();
    layers_past_bytes.insert(layers_past_bytes.end(), {4, 4, 1, 9, 0xFF, 0xFF});
    return {
        {"shorter than its glyph table", std::vector<std::uint8_t>(511, 0)},
        {"a table entry pointing outside the file", pointing_outside.bytes()},
        {"a glyph of zero height", zero_size.bytes()},
        {"a glyph whose layers run past the end", layers_past_bytes},
    };
}

// Runs `load` and expects it to stop with one data error listing a problem for each of
// `files`, in that order, each naming its file and where it was looked for.
template <typename F>
void expect_data_error(F load, const std::vector<std::string>& files) {
    try {
        load();
        ADD_FAILURE() << "no data error";
    } catch (const pc::DataFileError& e) {
        ASSERT_EQ(e.problems.size(), files.size()) << e.what();
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_NE(e.problems[i].find("\"" + files[i] + "\""), std::string::npos)
                << e.problems[i];
            EXPECT_NE(e.problems[i].find("current directory"), std::string::npos) << e.problems[i];
        }
    }
}

}  // namespace display_test

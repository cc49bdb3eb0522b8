// shooter: the title draws from the first font copy (pisz_2k, pisz_2k_dzwiek with its
// speaker blips), the options and game screens from the second (pisz_2k_gry, _opcji).
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

// The two 'A' glyphs differ in width, height, advance and pixels, so text drawn from the wrong
// copy cannot match.
const Font2kImage::Glyph kFirstA{1, 2, 2, 10, {0xF0, 0xF0}, {0x00, 0x00}};
const Font2kImage::Glyph kSecondA{2, 1, 1, 20, {0xAA, 0x55}, {0x0F, 0x00}};

class FontCopiesTest : public DisplayTest {
  protected:
    // Installs the first font, then places a second one in far memory as the second copy.
    // font_2k_copy_size has to match the allocation, because it bounds the bytes copied here.
    void SetUp() override {
        DisplayTest::SetUp();
        Font2kImage().add('A', kFirstA).install();
        Font2kImage second;
        second.add('A', kSecondA).set_entry('B', 0xFFFF);
        const auto bytes = second.bytes();
        font_2k_copy = pc::farmalloc(static_cast<std::uint32_t>(bytes.size()));
        font_2k_copy_size = static_cast<std::uint16_t>(bytes.size());
        const auto memory = pc::far_bytes(font_2k_copy, font_2k_copy_size);
        std::copy(bytes.begin(), bytes.end(), memory.begin());
    }
    void expect_rows(int y0, int y1, const PixelColours& pixels) {
        // The member hides the namespace function of the same name, so the qualified call is
        // needed to avoid recursion.
        display_test::expect_rows(vga(), y0, y1, pixels);
    }
};

TEST_F(FontCopiesTest, EachWriterDrawsFromItsCopy) {
    paint_background(40, 60);
    pisz_2k(10, 50, "A", 0, 4, 5);
    // x = 203 is not a multiple of 8, so these glyphs have to be shifted across byte boundaries.
    pisz_2k_gry(203, 50, "AA", 3, 6, 7);
    pisz_2k_opcji(400, 50, "AA", 8, 9);
    std::map<Pixel, std::uint8_t> pixels;
    add_glyph(pixels, kFirstA, 10, 50, 4, 5);
    add_glyph(pixels, kSecondA, 203, 50, 6, 7);
    // The second glyph starts after the advance of 20 plus the spacing of 3, at 226.
    add_glyph(pixels, kSecondA, 203 + 20 + 3, 50, 6, 7);
    add_glyph(pixels, kSecondA, 400, 50, 8, 9);
    add_glyph(pixels, kSecondA, 400 + 20 + 2, 50, 8, 9);  // spacing fixed at 2
    expect_rows(40, 60, pixels);
}

TEST_F(FontCopiesTest, GlyphGryFindsRecordsOfTheSecondCopyOnly) {
    const std::uint8_t* a = glyph_gry('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], kSecondA.width);
    EXPECT_EQ(a[3], kSecondA.advance);
    EXPECT_EQ(glyph_gry('B'), nullptr);  // its entry points outside the copy

    paint_background(0, 20);
    // Takes a byte offset into video memory instead of coordinates: 10 * 80 + 5 is row 10, pixel
    // 40.
    rysuj_znak_2k(a, 10 * 80 + 5, 0, 12, 13);
    std::map<Pixel, std::uint8_t> pixels;
    // add_glyph expects the reference row, while the offset above names the top row, so the rise
    // is added back.
    add_glyph(pixels, kSecondA, 40, 10 + kSecondA.rise, 12, 13);
    expect_rows(0, 20, pixels);

    // Without a second copy the lookup must give null and not fall back to the first font, which
    // also has an 'A'.
    font_2k_copy = {};
    EXPECT_EQ(glyph_gry('A'), nullptr);
}

TEST_F(FontCopiesTest, PiszDzwiekBlipsAfterEveryCharacterSpaceIncluded) {
    paint_background(40, 60);
    const pc::Time start = m().now();
    pisz_2k_dzwiek(100, 50, "A A", 14, 12, 7);
    const pc::Time took = m().now() - start;
    // Three characters at 120 ms each, with up to 5 ms allowed for the drawing.
    EXPECT_GE(took, 3 * 120 * pc::kMillisecond);
    EXPECT_LT(took, 3 * 120 * pc::kMillisecond + 5 * pc::kMillisecond);
    // Bits 0 and 1 of port 0x61 are the timer gate and the speaker data; both must be clear for
    // silence.
    EXPECT_EQ(pc::inportb(0x61) & 0x03, 0);  // the speaker is off at the end

    // The tones: 440 Hz, then 220 Hz 30 ms later, every 120 ms.
    std::vector<std::pair<double, unsigned>> tones;
    std::istringstream log(m().log().captured());
    for (std::string line; std::getline(log, line);) {
        double ms;
        unsigned divisor;
        // Only log lines that yield both a time and a divisor are tones; the rest are skipped.
        if (std::sscanf(line.c_str(), "%lf pit2 divisor %u", &ms, &divisor) == 2)
            tones.push_back({ms, divisor});
    }
    ASSERT_EQ(tones.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // The timer divides 1193182 Hz, and integer division gives 2711 for 440 Hz and 5423 for
        // 220 Hz.
        EXPECT_EQ(tones[i].second, i % 2 == 0 ? 1193182u / 440 : 1193182u / 220);
        if (i > 0) {
            // 30 ms from the high tone to the low one, then 90 ms to the next character, which
            // makes up the 120 ms.
            EXPECT_NEAR(tones[i].first - tones[i - 1].first, i % 2 ? 30.0 : 90.0, 0.5);
        }
    }

    std::map<Pixel, std::uint8_t> pixels;
    add_glyph(pixels, kFirstA, 100, 50, 12, 7);
    // Advance 10 and spacing 14 after the first 'A', then 15 for the space, which gets no spacing:
    // 139.
    add_glyph(pixels, kFirstA, 100 + 10 + 14 + 15, 50, 12, 7);
    expect_rows(40, 60, pixels);
}

}  // namespace

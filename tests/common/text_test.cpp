// The text routines over a small synthetic font: two-layer glyphs placed by x and a
// reference row, spilling into the byte to their right, and 8x14 characters.
#include "common/text.h"

#include <map>
#include <utility>
#include <vector>

#include "common/write_modes.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

// The first two numbers multiply to the bytes in each layer: 2 * 3 = 6 here, and 1 * 2 = 2 for
// glyph B. A layer of another length would no longer match its header.
const Font2kImage::Glyph kGlyphA{
    2, 3, 5, 12, {0xF0, 0x0F, 0x81, 0x81, 0xFF, 0x00}, {0x0C, 0x30, 0x00, 0x00, 0x01, 0x80}};
const Font2kImage::Glyph kGlyphB{1, 2, 2, 6, {0xFF, 0x81}, {0x00, 0x18}};

class TextTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        image_.add('A', kGlyphA).add('B', kGlyphB);
        image_.install();
    }

    void expect_rows(int y0, int y1, const PixelColours& pixels) {
        display_test::expect_rows(vga(), y0, y1, pixels);
    }
    const std::uint8_t* record_of(std::uint8_t c) { return font_2k + 512 + image_.offset_of(c); }

    Font2kImage image_;
};

TEST_F(TextTest, GlyphLayersAreDrawnOverTheBackgroundAtEveryShift) {
    // x = 8k: shift 0, whose spill byte must not change; x = 8k + 7: the glyph straddles
    // one more byte column, whose other pixels keep their colour.
    for (const int x : {80, 83, 87, 167, 631 - 16}) {
        paint_background(80, 110);
        pisz_2k(x, 100, "A", 0, 4, 14);
        std::map<Pixel, std::uint8_t> pixels;
        add_glyph(pixels, kGlyphA, x, 100, 4, 14);
        SCOPED_TRACE(x);
        expect_rows(80, 110, pixels);
    }
}

TEST_F(TextTest, RysujZnakDrawsARecordAtAByteAndShift) {
    paint_background(40, 60);
    rysuj_znak_2k(record_of('A'), 50 * 80 + 30, 0, 2, 9);
    rysuj_znak_2k(record_of('B'), 50 * 80 + 40, 7, 3, 5);
    std::map<Pixel, std::uint8_t> pixels;
    // rysuj_znak_2k takes the byte of the glyph's top row and add_glyph a reference row, so the
    // rise is added to 50. Byte column 30 at shift 0 is x = 240; column 40 at shift 7 is x = 40 *
    // 8 + 7 = 327.
    add_glyph(pixels, kGlyphA, 240, 50 + kGlyphA.rise, 2, 9);
    add_glyph(pixels, kGlyphB, 327, 50 + kGlyphB.rise, 3, 5);
    expect_rows(40, 60, pixels);
}

TEST_F(TextTest, CharactersAdvanceByAdvancePlusSpacingAndASpaceBy15) {
    for (const int spacing : {0, 3, -2, 20}) {
        paint_background(80, 110);
        pisz_2k(40, 100, "AB A", spacing, 4, 14);
        std::map<Pixel, std::uint8_t> pixels;
        const int b = 40 + kGlyphA.advance + spacing;
        // The space adds its 15 with no spacing of its own. With spacing 3, B stands at 40 + 12 +
        // 3 = 55 and the second A at 55 + 6 + 3 + 15 = 79.
        const int second_a = b + kGlyphB.advance + spacing + 15;
        add_glyph(pixels, kGlyphA, 40, 100, 4, 14);
        add_glyph(pixels, kGlyphB, b, 100, 4, 14);
        add_glyph(pixels, kGlyphA, second_a, 100, 4, 14);
        SCOPED_TRACE(spacing);
        expect_rows(80, 110, pixels);
    }
}

TEST_F(TextTest, ASpaceDrawsNothing) {
    paint_background(0, 479);
    const Planes before = planes();
    image_.add(' ', kGlyphA).install();  // even with a record, a space is not drawn
    pisz_2k(300, 200, "   ", 4, 4, 14);
    EXPECT_EQ(planes(), before);
}

TEST_F(TextTest, RedrawingInTheBackgroundColourErasesTheText) {
    // One flat colour, since redrawing in a single colour could not bring back the varied pixels
    // of paint_background.
    for (int y = 150; y <= 220; ++y)
        for (int x = 0; x < 640; ++x) set_pixel(x, y, 1);
    const Planes before = planes();
    pisz_2k(101, 200, "ABBA", 2, 4, 14);
    // Without this check, a pisz_2k that drew nothing would pass the comparison below.
    ASSERT_NE(planes(), before);
    pisz_2k(101, 200, "ABBA", 2, 1, 1);
    EXPECT_EQ(planes(), before);
}

TEST_F(TextTest, GlyphsWhoseRecordsLieOutsideTheImageAreSkipped) {
    constexpr std::size_t kLast = kFont2kSize - 6;  // room for a header, not for layers
    // Entries count from byte 512 of the image, so D's record starts at 512 + (kLast - 512) =
    // kLast and C's would start at 512 + 65535 = 66047.
    image_.set_entry('C', 0xFFFF).set_entry('D', static_cast<std::uint16_t>(kLast - 512));
    image_.install();
    // This header asks for 4 * 4 = 16 bytes in each of two layers, but two bytes follow it. It is
    // written after install() so that the installed image does not overwrite it.
    font_2k[kLast] = 4;
    font_2k[kLast + 1] = 4;
    font_2k[kLast + 2] = 1;
    font_2k[kLast + 3] = 8;
    paint_background(0, 479);
    const Planes before = planes();

    pisz_2k(100, 100, "CDCD", 0, 4, 14);
    // These direct calls need rysuj_znak_2k itself to refuse the record. The second pointer leaves
    // two bytes, too few even for the four-byte header.
    rysuj_znak_2k(font_2k + kLast, 100, 0, 4, 14);
    rysuj_znak_2k(font_2k + kFont2kSize - 2, 100, 0, 4, 14);

    EXPECT_EQ(planes(), before);
}

class SmallFontTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        image_ = fontm_image();
        std::copy(image_.begin(), image_.end(), fontm);
    }
    // Rows row..row+13 of byte column col show character c in `colour`.
    void expect_character(int col, int row, std::uint8_t c, std::uint8_t colour) {
        for (int i = 0; i < 14; ++i)
            for (int b = 0; b < 8; ++b) {
                const int x = col * 8 + b;
                // Row i of character c is byte c * 14 + i, its top bit the leftmost pixel, so 0xA5
                // starts at 165 * 14 = 2310. A zero bit must leave the background as it was.
                const bool on = (image_[c * 14 + i] >> (7 - b)) & 1;
                ASSERT_EQ(vga().pixel(x, row + i), on ? colour : background(x, row + i))
                    << "character " << int(c) << " pixel " << x << "," << row + i;
            }
    }
    std::vector<std::uint8_t> image_;
};

TEST_F(SmallFontTest, FontPaintsFourteenRowsInTheSelectedColour) {
    paint_background(0, 40);
    tryb3(13);
    font(10, 5, 0xA5);
    expect_character(10, 5, 0xA5, 13);
    for (int y = 5; y < 19; ++y)  // the neighbouring columns are untouched
        for (const int x : {72, 79, 88, 95}) ASSERT_EQ(vga().pixel(x, y), background(x, y));
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(vga().pixel(x, 4), background(x, 4));
        ASSERT_EQ(vga().pixel(x, 19), background(x, 19));
    }
}

TEST_F(SmallFontTest, NapisWritesOneCharacterPerByteColumnInTheLastColour) {
    paint_background(0, 60);
    tryb3(6);
    // The z ends the hex escape because it is not a hex digit. 0x86 is negative where char is
    // signed, so the character must reach the font as 134.
    napis(20, 30, "Ab\x86z");
    expect_character(20, 30, 'A', 6);
    expect_character(21, 30, 'b', 6);
    expect_character(22, 30, 0x86, 6);
    expect_character(23, 30, 'z', 6);
    for (int y = 30; y < 44; ++y) {
        ASSERT_EQ(vga().pixel(159, y), background(159, y));
        ASSERT_EQ(vga().pixel(192, y), background(192, y));
    }
}

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
TEST_F(SmallFontTest, FontDrawsThroughSvscreen) {
    svscreen = shscreen;
    vga().clear_changes();
    tryb3(15);
    font(0, 0, 'Q');
    EXPECT_FALSE(vga().any_row_dirty());
    // 38400 = 480 * 80 is the first byte below the visible rows. Zero bits keep what was there, so
    // the match also needs this area to start clear.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(vga().plane_byte(3, static_cast<std::uint16_t>(38400 + i * 80)),
                  image_['Q' * 14 + i]);
}
#endif

}  // namespace

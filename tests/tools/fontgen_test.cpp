// The font generator's own guards and building blocks: the limits it refuses to break,
// the glyph layout it produces, the code page and the emblem shapes, and its command line
// when a font file is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/font/bitmap.h"
#include "tools/font/emblem.h"
#include "tools/font/large_font_rules.h"
#include "tools/font/large_fonts.h"
#include "tools/font/mazovia.h"
#include "tools/font/proportional_font.h"

namespace {

using namespace fontgen;

// A square glyph of side `side` with its edge, advance `advance`, standing on the baseline.
LayeredGlyph square_glyph(int side, int advance) {
    RenderedGlyph rendered;
    rendered.pixels = Bitmap(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) rendered.pixels.set(x, y);
    rendered.top = side;
    LayeredGlyph glyph = make_glyph(rendered, {});
    glyph.advance = advance;
    return glyph;
}

LayeredGlyph blank_glyph() {
    LayeredGlyph blank;
    blank.layers.assign(2, Bitmap(1, 1));
    blank.advance = kSpaceAdvance;
    return blank;
}

std::vector<std::uint8_t> font_of(const LayeredGlyph& glyph) {
    std::map<std::uint8_t, LayeredGlyph> glyphs;
    for (std::uint8_t code : large_font_codes()) glyphs.emplace(code, glyph);
    return encode_proportional_font(glyphs, blank_glyph(), 2);
}

bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& problem : problems)
        if (problem.find(part) != std::string::npos) return true;
    return false;
}

TEST(LargeFontRules, AcceptAFontThatFitsAndNameEachBrokenLimit) {
    EXPECT_TRUE(check_large_font(font_of(square_glyph(20, 20))).empty());

    // 20 glyphs of the farewell line at advance 24 + 4 plus three spaces run past 620.
    EXPECT_TRUE(mentions(check_large_font(font_of(square_glyph(20, 24))), "KIEDY"));
    EXPECT_TRUE(mentions(check_large_font(font_of(square_glyph(40, 20))), "more than 40×40"));

    std::vector<std::uint8_t> big = font_of(square_glyph(20, 20));
    big.resize(27181, 0);
    EXPECT_TRUE(mentions(check_large_font(big), "27180"));

    std::vector<std::uint8_t> cut = font_of(square_glyph(20, 20));
    cut.resize(cut.size() - 1);
    EXPECT_TRUE(mentions(check_large_font(cut), "past the end"));

    LayeredGlyph covering = square_glyph(20, 20);
    covering.layers[1] = covering.layers[0];
    EXPECT_TRUE(mentions(check_large_font(font_of(covering)), "covers the letter"));
}

TEST(LargeFontGlyph, BoxStartsAtColumnZeroAndRisesFromTheBaseline) {
    // Ink in columns 3–5 and rows 2–6 of a 10×10 bitmap whose first row is 8 rows above
    // the baseline: the ink's bottom row is 1 above the baseline.
    RenderedGlyph rendered;
    rendered.pixels = Bitmap(10, 10);
    for (int y = 2; y <= 6; ++y)
        for (int x = 3; x <= 5; ++x) rendered.pixels.set(x, y);
    rendered.top = 8;
    rendered.advance = 12;

    const LayeredGlyph two = make_glyph(rendered, {.threshold = 128, .edge = true, .gap = 1});
    ASSERT_EQ(two.layers.size(), 2u);
    EXPECT_EQ(two.layers[0].width(), 5);  // 3 columns of ink, one edge column each side
    EXPECT_EQ(two.layers[0].height(), 7);
    EXPECT_EQ(two.rise, 7);     // top edge row 7 above the reference row
    EXPECT_EQ(two.advance, 6);  // box width + gap
    EXPECT_TRUE(two.layers[0].at(1, 1));
    EXPECT_FALSE(two.layers[0].at(0, 0));
    EXPECT_TRUE(two.layers[1].at(0, 0));   // the edge's corner
    EXPECT_FALSE(two.layers[1].at(2, 3));  // never inside the letter

    const LayeredGlyph one = make_glyph(rendered, {.threshold = 128, .edge = false, .gap = 2});
    ASSERT_EQ(one.layers.size(), 1u);
    EXPECT_EQ(one.layers[0].width(), 3);
    EXPECT_EQ(one.rise, 6);
    EXPECT_EQ(one.advance, 5);
}

TEST(ProportionalFontFile, TableOffsetsCountFromByte512AndUnusedCodesShareTheBlank) {
    const std::vector<std::uint8_t> font = font_of(square_glyph(6, 9));
    const auto offset = [&](int code) { return font[2 * code] | (font[2 * code + 1] << 8); };
    EXPECT_EQ(offset(0), 0);  // the blank record comes first
    EXPECT_EQ(offset(' '), 0);
    EXPECT_EQ(offset(0xFF), 0);
    const int a = offset('A');
    ASSERT_GT(a, 0);
    // 8 columns (6 + edge) in one byte, 8 rows, rise 7, advance 9, then two 8-byte layers.
    EXPECT_EQ(font[512 + a], 1);
    EXPECT_EQ(font[512 + a + 1], 8);
    EXPECT_EQ(font[512 + a + 2], 7);
    EXPECT_EQ(font[512 + a + 3], 9);
    EXPECT_EQ(font[512 + a + 4], 0x00);      // layer 1, top row: edge only
    EXPECT_EQ(font[512 + a + 5], 0x7E);      // layer 1, second row: the letter
    EXPECT_EQ(font[512 + a + 4 + 8], 0xFF);  // layer 2, top row: all edge
    EXPECT_EQ(font[512 + a + 5 + 8], 0x81);  // layer 2, second row: the sides
    EXPECT_EQ(offset('B') - a, 4 + 2 * 8);
}

TEST(Mazovia, PolishLettersTakeTheirCodesAndOtherCharactersAreRefused) {
    EXPECT_EQ(to_mazovia("ZAGRAJ JESZCZE KIEDYŚ !"), "ZAGRAJ JESZCZE KIEDY\x98 !");
    EXPECT_EQ(to_mazovia("ąćęłńóśźż"), "\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7");
    EXPECT_EQ(to_mazovia("ĄĆĘŁŃÓŚŹŻ"), "\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1");
    EXPECT_THROW(to_mazovia("ü"), std::invalid_argument);
    EXPECT_EQ(unicode_of(0xA1), U'Ż');
    EXPECT_FALSE(unicode_of(0x80));
    EXPECT_FALSE(unicode_of(0x7F));
}

TEST(Emblem, ShapesSetAndClearPixelsByTheirCentres) {
    const Bitmap picture = draw_emblem(
        "size 16 8  # a picture\n"
        "disc 4 4 3\n"
        "ink off\n"
        "disc 4 4 1\n"
        "ink on\n"
        "star 12 4 4 2 5 -90\n");
    EXPECT_EQ(picture.width(), 16);
    EXPECT_EQ(picture.height(), 8);
    EXPECT_TRUE(picture.at(2, 4));    // on the disc
    EXPECT_FALSE(picture.at(4, 4));   // cleared by the inner disc
    EXPECT_FALSE(picture.at(0, 0));   // outside both
    EXPECT_TRUE(picture.at(12, 4));   // the star's middle
    EXPECT_TRUE(picture.at(12, 1));   // near its top point at (12, 0)
    EXPECT_FALSE(picture.at(15, 0));  // between its points
}

TEST(Emblem, MalformedSourcesAreRefusedWithTheirLine) {
    const char* bad[] = {
        "disc 1 1 1\n",          "size 8 8\ndisc 1 1\n",     "size 8 8\n\nsquare 1 1 1\n",
        "size 8 8\nink maybe\n", "size 8 8\ndisc 1 1 1 1\n", "# nothing\n"};
    for (const char* source : bad) {
        EXPECT_THROW(draw_emblem(source), std::invalid_argument) << source;
    }
    try {
        draw_emblem("size 8 8\n\nsquare 1 1 1\n");
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(FontgenCommand, MissingFontFileStopsWithItsName) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fontgen_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string missing = (dir / "no-such-font.ttf").string();
    const std::string command =
        std::string("\"") + FONTGEN_EXE + "\" --out \"" + (dir / "out").string() +
        "\" --large-font \"" + missing + "\" --mono-font \"" + missing + "\" --emblems \"" +
        (dir / "assets").string() + "\" 2> \"" + (dir / "stderr.txt").string() + "\"";
    const int status = std::system(command.c_str());
    std::ifstream err(dir / "stderr.txt");
    const std::string message{std::istreambuf_iterator<char>(err),
                              std::istreambuf_iterator<char>()};
    EXPECT_NE(status, 0);
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "font24.2kf"));
    std::filesystem::remove_all(dir);
}

}  // namespace

// The desktop icons: pixel art scaled by whole numbers into the icon's square, centred, with
// nothing painted but the art; the choice of art by size; the icons of the three games from
// their assets; and the PNG files they are written as.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/core/png_reader.h"
#include "tools/icons/game_icons.h"
#include "tools/icons/icon_picture.h"
#include "tools/icons/rgba_png.h"

namespace icons {
namespace {

namespace fs = std::filesystem;
using shooter_data::IndexedImage;

// Colour c of this palette is (4c, 2c, 63 - 3c) in the DAC's scale: all sixteen differ.
shooter_data::GamePalette distinct_palette() {
    shooter_data::GamePalette p;
    for (int c = 0; c < 16; ++c)
        p[static_cast<std::size_t>(c)] = {static_cast<std::uint8_t>(4 * c),
                                          static_cast<std::uint8_t>(2 * c),
                                          static_cast<std::uint8_t>(63 - 3 * c)};
    return p;
}

std::uint32_t rgba_of(const shooter_data::GamePalette& palette, int c) {
    const shooter_data::Rgb rgb = palette[static_cast<std::size_t>(c)];
    auto eight = [](std::uint8_t v) { return static_cast<std::uint32_t>(v * 255 / 63); };
    return eight(rgb.r) << 24 | eight(rgb.g) << 16 | eight(rgb.b) << 8 | 0xFF;
}

// w x h pixels, colour (x + 2y) mod 15 + 1 (never 0), colour 0 around a margin of `margin`.
Artwork pattern(int w, int h, int margin = 0) {
    Artwork art{IndexedImage(w + 2 * margin, h + 2 * margin, 0), distinct_palette(), 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            art.image.set(margin + x, margin + y, static_cast<std::uint8_t>((x + 2 * y) % 15 + 1));
    return art;
}

TEST(Icons, EveryArtPixelBecomesOneSquareOfTheLargestWholeScaleCentredInTheIcon) {
    struct Case {
        int w, h, size, scale, left, top;
    };
    const Case cases[] = {
        {48, 48, 48, 1, 0, 0},    {48, 48, 64, 1, 8, 8},   {48, 48, 256, 5, 8, 8},
        {22, 31, 64, 2, 10, 1},   {22, 31, 256, 8, 40, 4}, {48, 53, 64, 1, 8, 5},
        {48, 53, 128, 2, 16, 11}, {16, 16, 48, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                     std::to_string(c.size));
        const Artwork art = pattern(c.w, c.h, 3);  // the margin of colour 0 is trimmed away
        ASSERT_EQ(scale_for(trimmed(art), c.size), c.scale);
        const RgbaImage out = icon({art}, c.size);
        ASSERT_EQ(out.width, c.size);
        ASSERT_EQ(out.height, c.size);
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                const int ax = x - c.left, ay = y - c.top;
                const bool inside = ax >= 0 && ay >= 0 && ax < c.w * c.scale && ay < c.h * c.scale;
                const std::uint32_t want =
                    inside ? rgba_of(art.palette, art.image.at(3 + ax / c.scale, 3 + ay / c.scale))
                           : 0;
                ASSERT_EQ(out.pixel(x, y), want) << "at " << x << "," << y;
            }
    }
}

TEST(Icons, TheTransparentColourStaysClearInsideTheArtToo) {
    Artwork art = pattern(8, 8);
    art.image.set(3, 4, 0);
    const RgbaImage out = icon({art}, 48);  // scale 6
    for (int y = 24; y < 30; ++y)
        for (int x = 18; x < 24; ++x) EXPECT_EQ(out.pixel(x, y), 0u);
    EXPECT_EQ(out.pixel(17, 24) & 0xFF, 0xFFu);
}

TEST(Icons, TheFirstChoiceThatFitsIsDrawnAndArtThatFitsNowhereIsRefused) {
    const Artwork big = pattern(50, 20);
    const Artwork small = pattern(10, 10);
    EXPECT_EQ(icon({big, small}, 48).pixel(4, 4), rgba_of(small.palette, 1));  // scale 4
    EXPECT_EQ(icon({big, small}, 64).pixel(7, 22), rgba_of(big.palette, 1));   // scale 1
    EXPECT_THROW(icon({big}, 48), std::runtime_error);
    EXPECT_THROW(icon({}, 48), std::runtime_error);
    Artwork empty = pattern(4, 4);
    empty.image = IndexedImage(4, 4, 0);
    EXPECT_THROW(icon({empty}, 48), std::runtime_error);
}

TEST(Icons, TheGamesIconsAreTheirArtAtEverySize) {
    const std::vector<GameIcon> games = game_icons(PC_ASSETS_DIR);
    ASSERT_EQ(games.size(), 3u);
    for (const GameIcon& game : games) {
        ASSERT_FALSE(game.choices.empty());
        std::set<std::uint32_t> art_colours = {0};
        for (const Artwork& a : game.choices)
            for (int c = 0; c < 16; ++c) art_colours.insert(rgba_of(a.palette, c));
        for (const int size : kIconSizes) {
            SCOPED_TRACE(game.program + " at " + std::to_string(size));
            const RgbaImage out = icon(game.choices, size);
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const std::uint32_t p = out.pixel(x, y);
                    ASSERT_TRUE(art_colours.count(p)) << "a colour the art does not have";
                    opaque += (p & 0xFF) != 0;
                }
            EXPECT_GT(opaque, size * size / 8) << "the art fills a good part of the square";
        }
    }
    // The crate hangs under the helicopter wherever the two fit at one pixel a pixel.
    const GameIcon& crates = games[2];
    ASSERT_EQ(crates.program, "crates");
    ASSERT_EQ(crates.choices.size(), 2u);
    EXPECT_EQ(scale_for(trimmed(crates.choices[0]), 48), 0);
    EXPECT_EQ(scale_for(trimmed(crates.choices[0]), 64), 1);
    EXPECT_EQ(scale_for(trimmed(crates.choices[0]), 256), 4);
}

TEST(Icons, WrittenAsPngTheyReadBackPixelForPixel) {
    const fs::path file =
        fs::temp_directory_path() / ("icons-test-" + std::to_string(::getpid()) + ".png");
    const RgbaImage out = icon(game_icons(PC_ASSETS_DIR)[1].choices, 64);
    write_rgba_png(file, out);
    const pc::host::PngPicture back = pc::host::read_png(file.string());
    fs::remove(file);
    ASSERT_TRUE(back.error.empty()) << back.error;
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&back.pixels[y * 64 + x]);
            const std::uint32_t read = static_cast<std::uint32_t>(bytes[0]) << 24 |
                                       static_cast<std::uint32_t>(bytes[1]) << 16 |
                                       static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
            if ((out.pixel(x, y) & 0xFF) == 0)
                EXPECT_EQ(read & 0xFF, 0u);
            else
                EXPECT_EQ(read, out.pixel(x, y));
        }
}

}  // namespace
}  // namespace icons

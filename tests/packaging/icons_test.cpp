// The desktop icons: pixel art scaled by whole numbers into a square box and centred; the
// choice of art by size; the rounded tile that fills the icon's square; the icons of the three
// games on their tiles, seen on a light and on a dark panel; and the PNG files they are
// written as.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "host/core/png_reader.h"
#include "tools/icons/game_icons.h"
#include "tools/icons/icon_picture.h"
#include "tools/icons/icon_tile.h"
#include "tools/icons/rgba_png.h"

namespace icons {
namespace {

namespace fs = std::filesystem;
using shooter_data::IndexedImage;

// Colour c of this palette is (4c, 2c, 63 - 3c) in the DAC's scale: all sixteen differ.
shooter_data::GamePalette distinct_palette() {
    shooter_data::GamePalette p;
    // The last colour, c = 15, is (60, 30, 18), so every component stays within the DAC's 0 to 63.
    for (int c = 0; c < 16; ++c)
        p[static_cast<std::size_t>(c)] = {static_cast<std::uint8_t>(4 * c),
                                          static_cast<std::uint8_t>(2 * c),
                                          static_cast<std::uint8_t>(63 - 3 * c)};
    return p;
}

// w x h pixels, colour (x + 2y) mod 15 + 1 (never 0), colour 0 around a margin of `margin`.
Artwork pattern(int w, int h, int margin = 0) {
    Artwork art{IndexedImage(w + 2 * margin, h + 2 * margin, 0), distinct_palette(), 0};
    // Since no pixel here gets colour 0, trimming the margin leaves exactly w x h. Pixel (0, 0)
    // has colour 1, (14, 0) colour 15, and (15, 0) is back at 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            art.image.set(margin + x, margin + y, static_cast<std::uint8_t>((x + 2 * y) % 15 + 1));
    return art;
}

RgbaImage clear_square(int size) {
    return {size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
}

bool opaque(std::uint32_t pixel) {
    return (pixel & 0xFF) != 0;
}

// The contrast ratio of two colours 0xRRGGBBxx as the web's accessibility guidelines define it
// (1 for equal colours, 21 for black on white); 3 is their least for large shapes.
double contrast(std::uint32_t a, std::uint32_t b) {
    const auto luminance = [](std::uint32_t p) {
        const auto channel = [](std::uint32_t v) {
            const double c = v / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(p >> 24 & 0xFF) + 0.7152 * channel(p >> 16 & 0xFF) +
               0.0722 * channel(p >> 8 & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
constexpr double kLeastContrast = 3.0;

TEST(Icons, EveryArtPixelBecomesOneSquareOfTheLargestWholeScaleCentredInTheBox) {
    struct Case {
        int w, h, box, scale, left, top;  // left, top: where the art lands inside the box
    };
    const Case cases[] = {
        {48, 48, 48, 1, 0, 0},    {48, 48, 64, 1, 8, 8},   {48, 48, 256, 5, 8, 8},
        {22, 31, 64, 2, 10, 1},   {22, 31, 256, 8, 40, 4}, {48, 53, 64, 1, 8, 5},
        {48, 53, 128, 2, 16, 11}, {16, 16, 48, 3, 0, 0},
    };
    for (const int offset : {0, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                         std::to_string(c.box) + " at " + std::to_string(offset));
            const Artwork art = pattern(c.w, c.h, 3);  // the margin of colour 0 is trimmed away
            ASSERT_EQ(scale_for(trimmed(art), c.box), c.scale);
            const int size = c.box + 2 * offset;
            RgbaImage out = clear_square(size);
            paint_art(out, art, offset, offset, c.box);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const int ax = x - offset - c.left, ay = y - offset - c.top;
                    const bool inside =
                        ax >= 0 && ay >= 0 && ax < c.w * c.scale && ay < c.h * c.scale;
                    const std::uint32_t want =
                        inside
                            ? rgba_of(art.palette, art.image.at(3 + ax / c.scale, 3 + ay / c.scale))
                            : 0;
                    ASSERT_EQ(out.pixel(x, y), want) << "at " << x << "," << y;
                }
        }
    }
    RgbaImage small = clear_square(40);
    EXPECT_THROW(paint_art(small, pattern(41, 10), 0, 0, 40), std::runtime_error);
}

TEST(Icons, TheTransparentColourLeavesWhatLiesUnderTheArt) {
    Artwork art = pattern(8, 8);
    art.image.set(3, 4, 0);
    RgbaImage out = to_rgba(IndexedImage(48, 48, 5), art.palette);
    paint_art(out, art, 0, 0, 48);  // scale 6
    for (int y = 24; y < 30; ++y)
        for (int x = 18; x < 24; ++x) EXPECT_EQ(out.pixel(x, y), rgba_of(art.palette, 5));
    EXPECT_EQ(out.pixel(17, 24), rgba_of(art.palette, art.image.at(2, 4)));
}

TEST(Icons, TheLargestChoiceIsDrawnUnlessAnEarlierOneComesWithinAFifthOfIt) {
    struct Case {
        int first_w, first_h, second_w, second_h, box;
        std::size_t chosen;
    };
    const Case cases[] = {
        {50, 20, 10, 10, 48, 1},   // the first does not fit
        {50, 20, 10, 10, 64, 0},   // 50 against 60: within a fifth
        {26, 31, 19, 22, 44, 1},   // 31 against 44
        {26, 31, 19, 22, 120, 0},  // 93 against 110
        {12, 12, 30, 30, 30, 0},   // 24 (scaled by 2) against 30: just four fifths
        {16, 16, 30, 30, 30, 1},   // 16 (scaled by 1) against 30
        {30, 30, 10, 10, 30, 0},   // equal: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first_w) + "x" + std::to_string(c.first_h) + ", " +
                     std::to_string(c.second_w) + "x" + std::to_string(c.second_h) + " in " +
                     std::to_string(c.box));
        EXPECT_EQ(choose({pattern(c.first_w, c.first_h), pattern(c.second_w, c.second_h)}, c.box),
                  c.chosen);
    }
    EXPECT_THROW(choose({pattern(50, 20)}, 48), std::runtime_error);
    EXPECT_THROW(choose({}, 48), std::runtime_error);
    Artwork empty = pattern(4, 4);
    empty.image = IndexedImage(4, 4, 0);
    EXPECT_THROW(choose({empty}, 48), std::runtime_error);
}

// A tile's corner: the pixels outside the rounding, which stay clear, lie within the corner's
// square of the radius; everything else is painted.
TEST(IconTiles, TheTileFillsTheSquareButForItsRoundedCorners) {
    TileStyle plain;
    plain.edge = 0;
    plain.inside = 11;
    TileStyle framed = plain;
    framed.rim = 10;
    framed.shine = 15;
    framed.corner_divisor = 6;
    TileStyle bricks = plain;
    bricks.ground = Ground::kBricks;
    bricks.ground_colour = 12;
    bricks.joint_colour = 15;
    bricks.earth_colour = 6;
    for (const TileStyle& style : {plain, framed, bricks})
        for (const int size : {16, 48, 64, 100, 128, 256}) {
            SCOPED_TRACE("corner 1/" + std::to_string(style.corner_divisor) + " at " +
                         std::to_string(size));
            const IndexedImage tile = draw_tile(style, size);
            ASSERT_EQ(tile.width(), size);
            ASSERT_EQ(tile.height(), size);
            const int radius = size / style.corner_divisor;
            int clear = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const bool in_corner =
                        (x < radius || x >= size - radius) && (y < radius || y >= size - radius);
                    if (tile.at(x, y) == kClear) {
                        ++clear;
                        EXPECT_TRUE(in_corner) << "clear at " << x << "," << y;
                    }
                }
            // Rounded, not cut square: a quarter circle leaves (1 - pi/4) of the corner's square.
            const double rounding = 4 * (1 - std::acos(-1.0) / 4) * radius * radius;
            EXPECT_GT(clear, 0);
            EXPECT_NEAR(clear, rounding, 4.0 * radius + 4);
            // The outermost line is the edge colour all the way round the straight sides.
            for (int t = radius; t < size - radius; ++t)
                for (const auto& [x, y] : {std::pair{t, 0}, {t, size - 1}, {0, t}, {size - 1, t}})
                    ASSERT_EQ(tile.at(x, y), style.edge) << x << "," << y;
            // The box the figure goes into lies inside the tile's inside colours.
            const int m = figure_margin(style, size);
            EXPECT_EQ(tile.at(m, size / 2), style.inside);
            EXPECT_EQ(tile.at(size / 2, m), style.inside);
        }
}

TEST(IconTiles, BricksLieAlongTheBottomUnderALineOfEarth) {
    TileStyle style;
    style.edge = 0;
    style.inside = 11;
    style.ground = Ground::kBricks;
    style.ground_colour = 12;
    style.joint_colour = 15;
    style.earth_colour = 6;
    const int size = 128;
    const IndexedImage tile = draw_tile(style, size);
    int earth_row = -1;
    for (int y = 0; y < size && earth_row < 0; ++y)
        if (tile.at(size / 2, y) == style.earth_colour) earth_row = y;
    ASSERT_GT(earth_row, size * 3 / 4) << "a fifth of the inside at the bottom";
    EXPECT_LT(earth_row, size * 5 / 6);
    for (int y = 3; y < earth_row; ++y) EXPECT_EQ(tile.at(size / 2, y), style.inside) << y;
    int bricks = 0, joints = 0;
    for (int y = earth_row + 3; y < size - 3; ++y)
        for (int x = 20; x < size - 20; ++x) {
            bricks += tile.at(x, y) == style.ground_colour;
            joints += tile.at(x, y) == style.joint_colour;
        }
    EXPECT_GT(bricks, joints);
    EXPECT_GT(joints, 0);
}

TEST(Icons, AnOutlineGoesRoundFigurePixelsOfOtherColoursWhereTheTileIsPainted) {
    const shooter_data::GamePalette palette = distinct_palette();
    const std::uint32_t dark = rgba_of(palette, 0), light = rgba_of(palette, 14);
    IndexedImage tile_colours(12, 12, 11);
    tile_colours.fill(0, 0, 1, 11, kClear);  // columns 0 and 1 lie outside the tile
    const RgbaImage tile = to_rgba(tile_colours, palette);
    IndexedImage figure_colours(12, 12, kClear);
    figure_colours.set(2, 4, 14);  // at the tile's left side
    figure_colours.set(3, 4, 14);
    figure_colours.set(9, 9, 0);  // already dark: nothing round it
    const RgbaImage before = to_rgba(figure_colours, palette);
    RgbaImage figure = before;
    outline(figure, tile, dark, 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const bool round_light = x >= 2 && x <= 4 && y >= 3 && y <= 5;
            if (opaque(before.pixel(x, y)))
                EXPECT_EQ(figure.pixel(x, y), before.pixel(x, y));
            else if (round_light)
                EXPECT_EQ(figure.pixel(x, y), dark);
            else
                EXPECT_FALSE(opaque(figure.pixel(x, y)));
        }
    EXPECT_EQ(figure.pixel(2, 4), light);
}

// What a game's icon shows at each size, checked on its layers: the figure stays on the tile,
// the room the tile leaves it and the figure in it are large, and the figure stands out from
// the tile all along its outline; and the whole icon stands out from a light panel and from a
// dark one all the way round.
TEST(Icons, TheGamesIconsAreTheirFigureLargeOnATileThatReadsOnAnyPanel) {
    const std::vector<GameIcon> games = game_icons(PC_ASSETS_DIR);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].program, "shooter");
    EXPECT_EQ(games[1].program, "hurdles");
    EXPECT_EQ(games[2].program, "crates");
    constexpr std::uint32_t kLightPanel = 0xF0F0F0FF, kDarkPanel = 0x202024FF;
    for (const GameIcon& game : games)
        for (const int size : kIconSizes) {
            SCOPED_TRACE(game.program + " at " + std::to_string(size));
            const IconLayers layers = icon_layers(game, size);
            const RgbaImage& tile = layers.tile;
            const RgbaImage& figure = layers.figure;
            ASSERT_EQ(figure.width, size);
            ASSERT_EQ(figure.height, size);
            const int box = size - 2 * figure_margin(game.tile, size);
            EXPECT_GE(3 * box, 2 * size) << "the tile leaves two thirds of the square";
            int left = size, right = -1, top = size, bottom = -1;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const std::uint32_t p = figure.pixel(x, y);
                    if (!opaque(p)) continue;
                    ASSERT_TRUE(opaque(tile.pixel(x, y)))
                        << "the figure leaves the tile at " << x << "," << y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    // Where the figure meets the bare tile, beside, above or below it.
                    for (const auto& [nx, ny] :
                         {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                        if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                        if (opaque(figure.pixel(nx, ny))) continue;
                        ASSERT_GE(contrast(p, tile.pixel(nx, ny)), kLeastContrast)
                            << std::hex << p << " on " << tile.pixel(nx, ny) << std::dec << " at "
                            << x << "," << y;
                    }
                }
            ASSERT_GE(right, 0) << "no figure";
            EXPECT_GE(3 * std::max(right - left + 1, bottom - top + 1), 2 * box)
                << "the figure takes two thirds of its room";
            // From each straight side inwards, a pixel that stands out from the panel comes
            // within an eighth of the size.
            const RgbaImage out = draw_icon(game, size);
            for (const std::uint32_t panel : {kLightPanel, kDarkPanel}) {
                const int radius = size / game.tile.corner_divisor;
                for (int t = radius; t < size - radius; ++t)
                    for (int side = 0; side < 4; ++side) {
                        int depth = 0;
                        for (; depth < size / 8; ++depth) {
                            const int x = side == 0 ? depth : side == 1 ? size - 1 - depth : t;
                            const int y = side == 2 ? depth : side == 3 ? size - 1 - depth : t;
                            if (contrast(out.pixel(x, y), panel) >= kLeastContrast) break;
                        }
                        ASSERT_LT(depth, size / 8)
                            << "side " << side << " at " << t << " on panel " << std::hex << panel;
                    }
            }
        }
}

TEST(Icons, WrittenAsPngTheyReadBackPixelForPixel) {
    const fs::path file =
        fs::temp_directory_path() / ("icons-test-" + std::to_string(::getpid()) + ".png");
    const RgbaImage out = draw_icon(game_icons(PC_ASSETS_DIR)[1], 64);
    write_rgba_png(file, out);
    const pc::host::PngPicture back = pc::host::read_png(file.string());
    fs::remove(file);
    ASSERT_TRUE(back.error.empty()) << back.error;
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 64);
    int clear = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&back.pixels[y * 64 + x]);
            const std::uint32_t read = static_cast<std::uint32_t>(bytes[0]) << 24 |
                                       static_cast<std::uint32_t>(bytes[1]) << 16 |
                                       static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
            if (!opaque(out.pixel(x, y))) {
                ++clear;
                EXPECT_EQ(read & 0xFF, 0u);
            } else {
                EXPECT_EQ(read, out.pixel(x, y));
            }
        }
    EXPECT_GT(clear, 0) << "the rounded corners are transparent in the file too";
}

}  // namespace
}  // namespace icons

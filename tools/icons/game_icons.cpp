#include "tools/icons/game_icons.h"

#include <map>
#include <stdexcept>

#include "tools/crates_data/helicopter_images.h"
#include "tools/crates_data/picture_book.h"
#include "tools/hurdles_art/sprite_art.h"
#include "tools/shooter_data/pixel_art.h"

namespace icons {

namespace {

namespace fs = std::filesystem;
using shooter_data::GamePalette;
using shooter_data::IndexedImage;

// The colours of VGA mode 0x12 as the BIOS sets them (hurdles and crates keep them).
GamePalette mode_12h_palette() {
    GamePalette palette;
    for (std::size_t c = 0; c < palette.size(); ++c)
        palette[c] = shooter_data::ega_dac_entry(shooter_data::kDacEntryOfColour[c]);
    return palette;
}

// Colour numbers of mode 0x12 (and of the games that keep it).
constexpr std::uint8_t kBlack = 0, kGreen = 2, kBrown = 6, kGrey = 7, kDarkGrey = 8,
                       kLightGreen = 10, kSky = 11, kLightRed = 12, kWhite = 15;

IndexedImage icon_art(const fs::path& file, const std::map<std::string, int>& colours = {}) {
    return shooter_data::render_pixel_art(shooter_data::read_pixel_art(file), colours);
}

// shooter: the letter of a falling symbol in the first stage's colour on the white inside of
// the symbol frame, whose rim and edges are the tile.
GameIcon shooter_icon(const fs::path& assets) {
    constexpr int kStageOne = 10;
    const std::map<std::string, int> stage = {{"stage", kStageOne}};
    const GamePalette palette = shooter_data::read_game_palette(assets / "shooter" / "palette.txt");
    TileStyle tile;
    tile.edge = kBlack;
    tile.rim = kStageOne;
    tile.shine = kWhite;
    tile.inside = kWhite;
    tile.corner_divisor = 6;
    return {"shooter",
            palette,
            tile,
            {{icon_art(assets / "icons" / "shooter_letter.txt", stage), palette, kWhite},
             {icon_art(assets / "icons" / "shooter_letter_small.txt", stage), palette, kWhite}}};
}

// hurdles: the jumper in the air over the bricks of the track.
GameIcon hurdles_icon(const fs::path& assets) {
    const hurdles_art::SpriteArt art = hurdles_art::load_sprite_art(assets / "hurdles" / "sprites");
    TileStyle tile;
    tile.edge = kBlack;
    tile.inside = kSky;
    tile.ground = Ground::kBricks;
    tile.ground_colour = kLightRed;
    tile.joint_colour = kWhite;
    tile.earth_colour = kBrown;
    const GamePalette palette = mode_12h_palette();
    return {"hurdles",
            palette,
            tile,
            {{art.air, palette, hurdles_art::kSky},
             {icon_art(assets / "icons" / "hurdles_jumper_small.txt"), palette, kSky}}};
}

constexpr int kCrate = 32;

// A crate with its left top corner at x, y: the frame, lighter inside its top and left edge,
// the white panel, and the figure 3 rows down.
void draw_crate(IndexedImage& image, int x, int y, const IndexedImage& figure) {
    image.fill(x, y, x + kCrate - 1, y + kCrate - 1, kDarkGrey);
    image.fill(x + 1, y + 1, x + kCrate - 2, y + 1, kGrey);
    image.fill(x + 1, y + 2, x + 1, y + kCrate - 2, kGrey);
    image.fill(x + 2, y + 2, x + kCrate - 3, y + kCrate - 3, kWhite);
    for (int fy = 0; fy < figure.height(); ++fy)
        for (int fx = 0; fx < figure.width(); ++fx)
            if (figure.at(fx, fy) == 1) image.plot(x + fx, y + 3 + fy, kLightRed);
}

const IndexedImage& star(const crates_data::PictureBook& figures) {
    for (const crates_data::Picture& p : figures.pictures)
        if (p.title.rfind("9 star", 0) == 0) return p.image;
    throw std::runtime_error(figures.source + ": no picture titled '9 star, filled'");
}

// crates: the helicopter with a crate on its hook, over the grass.
GameIcon crates_icon(const fs::path& assets) {
    const auto helicopter = crates_data::helicopter_images(
        crates_data::read_picture_book(assets / "crates" / "helicopter.txt"));
    const crates_data::PictureBook figures =
        crates_data::read_picture_book(assets / "crates" / "plamoty.txt");
    const IndexedImage& body = helicopter.at(0);

    IndexedImage carried(body.width(), body.height() + kCrate, kSky);
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x)
            if (body.at(x, y) == 1) carried.set(x, y, kBlack);
    // The hook (pixels kHookLeft and kHookLeft + 1) over the middle of the crate.
    draw_crate(carried, crates_data::kHookLeft + 1 - kCrate / 2, body.height(), star(figures));

    TileStyle tile;
    tile.edge = kBlack;
    tile.inside = kSky;
    tile.ground = Ground::kGrass;
    tile.ground_colour = kGreen;
    tile.earth_colour = kLightGreen;
    const GamePalette palette = mode_12h_palette();
    return {"crates",
            palette,
            tile,
            {{carried, palette, kSky},
             {icon_art(assets / "icons" / "crates_helicopter_small.txt"), palette, kSky}}};
}

}  // namespace

std::vector<GameIcon> game_icons(const fs::path& assets) {
    return {shooter_icon(assets), hurdles_icon(assets), crates_icon(assets)};
}

IconLayers icon_layers(const GameIcon& game, int size) {
    IconLayers layers{to_rgba(draw_tile(game.tile, size), game.palette), {}};
    const int margin = figure_margin(game.tile, size);
    const int box = size - 2 * margin;
    layers.figure = {size, size, std::vector<std::uint8_t>(layers.tile.rgba.size(), 0)};
    paint_art(layers.figure, game.choices.at(choose(game.choices, box)), margin, margin, box);
    outline(layers.figure, layers.tile, rgba_of(game.palette, game.tile.edge), tile_unit(size));
    return layers;
}

RgbaImage draw_icon(const GameIcon& game, int size) {
    IconLayers layers = icon_layers(game, size);
    cover(layers.tile, layers.figure);
    return layers.tile;
}

}  // namespace icons

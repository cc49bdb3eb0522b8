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

// shooter: the frame of a falling symbol in the first stage's colour with a letter in it.
Artwork shooter_icon(const fs::path& assets) {
    constexpr int kSky = 13, kWhite = 15, kStageOne = 10;
    const std::map<std::string, int> stage = {{"stage", kStageOne}};
    IndexedImage frame = shooter_data::render_pixel_art(
        shooter_data::read_pixel_art(assets / "shooter" / "sprites" / "frame.txt"), stage);
    const IndexedImage letter = shooter_data::render_pixel_art(
        shooter_data::read_pixel_art(assets / "icons" / "shooter_letter.txt"), stage);
    // The game centres a symbol on the frame's pixel 23,23.
    frame.blit(letter, 23 - letter.width() / 2, 23 - letter.height() / 2, kWhite);
    return {frame, shooter_data::read_game_palette(assets / "shooter" / "palette.txt"), kSky};
}

// hurdles: the jumper in the air.
Artwork hurdles_icon(const fs::path& assets) {
    const hurdles_art::SpriteArt art = hurdles_art::load_sprite_art(assets / "hurdles" / "sprites");
    return {art.air, mode_12h_palette(), hurdles_art::kSky};
}

constexpr std::uint8_t kCratesSky = 11, kBlack = 0, kFrame = 8, kFrameLight = 7, kPanel = 15,
                       kFigure = 12;
constexpr int kCrate = 32;

// A crate with its left top corner at x, y: the frame, lighter inside its top and left edge,
// the white panel, and the figure 3 rows down.
void draw_crate(IndexedImage& image, int x, int y, const IndexedImage& figure) {
    image.fill(x, y, x + kCrate - 1, y + kCrate - 1, kFrame);
    image.fill(x + 1, y + 1, x + kCrate - 2, y + 1, kFrameLight);
    image.fill(x + 1, y + 2, x + 1, y + kCrate - 2, kFrameLight);
    image.fill(x + 2, y + 2, x + kCrate - 3, y + kCrate - 3, kPanel);
    for (int fy = 0; fy < figure.height(); ++fy)
        for (int fx = 0; fx < figure.width(); ++fx)
            if (figure.at(fx, fy) == 1) image.plot(x + fx, y + 3 + fy, kFigure);
}

const IndexedImage& star(const crates_data::PictureBook& figures) {
    for (const crates_data::Picture& p : figures.pictures)
        if (p.title.rfind("9 star", 0) == 0) return p.image;
    throw std::runtime_error(figures.source + ": no picture titled '9 star, filled'");
}

// crates: the helicopter with a crate on its hook; the crate alone as the second choice.
std::vector<Artwork> crates_icons(const fs::path& assets) {
    const auto helicopter = crates_data::helicopter_images(
        crates_data::read_picture_book(assets / "crates" / "helicopter.txt"));
    const crates_data::PictureBook figures =
        crates_data::read_picture_book(assets / "crates" / "plamoty.txt");
    const IndexedImage& figure = star(figures);
    const IndexedImage& body = helicopter.at(0);

    IndexedImage carried(body.width(), body.height() + kCrate, kCratesSky);
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x)
            if (body.at(x, y) == 1) carried.set(x, y, kBlack);
    // The hook (pixels kHookLeft and kHookLeft + 1) over the middle of the crate.
    draw_crate(carried, crates_data::kHookLeft + 1 - kCrate / 2, body.height(), figure);

    IndexedImage alone(kCrate, kCrate, kCratesSky);
    draw_crate(alone, 0, 0, figure);
    return {{carried, mode_12h_palette(), kCratesSky}, {alone, mode_12h_palette(), kCratesSky}};
}

}  // namespace

std::vector<GameIcon> game_icons(const fs::path& assets) {
    return {{"shooter", {shooter_icon(assets)}},
            {"hurdles", {hurdles_icon(assets)}},
            {"crates", crates_icons(assets)}};
}

}  // namespace icons

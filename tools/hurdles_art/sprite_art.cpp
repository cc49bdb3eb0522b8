#include "tools/hurdles_art/sprite_art.h"

#include <algorithm>
#include <stdexcept>

#include "tools/shooter_data/pixel_art.h"

namespace hurdles_art {

ArtRules rules_of(ArtKind kind) {
    switch (kind) {
        case ArtKind::kJumper:
            // 4 bytes a cell, copies 2 pixels apart: 26 pixels for copy 0. A jumper steps 1
            // position unit (2 pixels) a frame, or 2 units from an even position, right or
            // mirrored to the left; the next copy then covers the trailing edge of the one
            // before when 2 columns of sky lead the figure. The same 2 columns keep the
            // first byte of copy 3 sky, which the blank at x = 36 leaves as it is.
            return {26, {0, 1}, true, {kBlack, kWhite, kYellow, kLightRed}};
        case ArtKind::kStanding:
            // 5 bytes, unshifted. A running cell that follows a standing one covers only 4 of
            // its bytes (the last 4 running right, the first 4 running left): the first and
            // the last byte column stay sky.
            return {40,
                    {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39},
                    true,
                    {kBlack, kWhite, kYellow, kLightRed}};
        case ArtKind::kFence:
            // 2 bytes a cell, copies 2 pixels apart: 10 pixels for copy 0. Fences step 1 unit
            // to the left a frame, or 2 units from an even position; the copy after copy 0
            // lies one byte further left, so copy 0 must keep its second byte sky: the fence
            // is at most 8 pixels wide.
            return {10, {8, 9}, true, {kBlack, kWhite, kLightRed}};
    }
    throw std::logic_error("unknown art kind");
}

std::vector<std::string> art_problems(const IndexedImage& image, ArtKind kind) {
    const ArtRules rules = rules_of(kind);
    std::vector<std::string> problems;
    if (image.width() != rules.width || image.height() != kArtRows) {
        problems.push_back("must be " + std::to_string(rules.width) + " x " +
                           std::to_string(kArtRows) + " pixels, is " +
                           std::to_string(image.width()) + " x " + std::to_string(image.height()));
        return problems;
    }
    for (int y = 0; y < kArtRows; ++y)
        for (int x = 0; x < rules.width; ++x) {
            const std::uint8_t c = image.at(x, y);
            if (c != kSky &&
                std::find(rules.colours.begin(), rules.colours.end(), c) == rules.colours.end())
                problems.push_back("colour " + std::to_string(c) + " at " + std::to_string(x) +
                                   "," + std::to_string(y) + " has no layer");
        }
    for (int x : rules.sky_columns)
        for (int y = 0; y < kArtRows; ++y)
            if (image.at(x, y) != kSky) {
                problems.push_back("column " + std::to_string(x) +
                                   " must be sky (the next copy of a moving sprite covers it)");
                break;
            }
    if (rules.stands_on_bottom_row) {
        bool touches = false;
        for (int x = 0; x < rules.width; ++x) touches |= image.at(x, kArtRows - 1) != kSky;
        if (!touches) problems.push_back("the bottom row must stand on the track");
    }
    return problems;
}

namespace {

IndexedImage load_one(const std::filesystem::path& path, ArtKind kind) {
    const IndexedImage image = shooter_data::render_pixel_art(shooter_data::read_pixel_art(path));
    const auto problems = art_problems(image, kind);
    if (!problems.empty()) {
        std::string text = path.string() + ":";
        for (const auto& p : problems) text += "\n  " + p;
        throw std::runtime_error(text);
    }
    return image;
}

}  // namespace

SpriteArt load_sprite_art(const std::filesystem::path& dir) {
    return {load_one(dir / "run.txt", ArtKind::kJumper),
            load_one(dir / "air.txt", ArtKind::kJumper),
            load_one(dir / "stand1.txt", ArtKind::kStanding),
            load_one(dir / "stand2.txt", ArtKind::kStanding),
            load_one(dir / "fence.txt", ArtKind::kFence)};
}

}  // namespace hurdles_art

// The five pixel-art sources of the hurdles pictures and the rules they must keep so that
// the game's latched copies move them cleanly: each source is what copy 0 of its cell
// holds, sky around the figure wherever the next copy of a moving sprite must cover the
// trailing edge of the one before.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/shooter_data/indexed_image.h"

namespace hurdles_art {

using shooter_data::IndexedImage;

inline constexpr std::uint8_t kSky = 11;
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kWhite = 15;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kLightRed = 12;

inline constexpr int kArtRows = 32;

enum class ArtKind { kJumper, kStanding, kFence };

// What one kind of source must be.
struct ArtRules {
    int width;                          // pixels: the part of the cell copy 0 may use
    std::vector<int> sky_columns;       // columns that must stay sky
    bool stands_on_bottom_row;          // the bottom row touches the track
    std::vector<std::uint8_t> colours;  // allowed besides the sky
};
ArtRules rules_of(ArtKind kind);

// Every way `image` breaks the rules of `kind`, as readable sentences.
std::vector<std::string> art_problems(const IndexedImage& image, ArtKind kind);

struct SpriteArt {
    IndexedImage run;     // running to the right (mirrored by the game for the left)
    IndexedImage air;     // in the air over a fence
    IndexedImage stand1;  // standing, weight on one foot
    IndexedImage stand2;  // standing, weight on the other
    IndexedImage fence;
};

// Reads run.txt, air.txt, stand1.txt, stand2.txt and fence.txt from `dir`; throws
// std::runtime_error naming the file and every rule it breaks.
SpriteArt load_sprite_art(const std::filesystem::path& dir);

}  // namespace hurdles_art

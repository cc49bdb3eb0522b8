// Pixel art kept as text: a key that gives each character a colour number (or the name of a
// colour chosen per instance, such as "stage"), then the rows of the picture.
//
//   # comment
//   key .  13     sky
//   key S  stage  border in the stage's colour
//   art
//   ..SS..
//   end
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/shooter_data/indexed_image.h"

namespace shooter_data {

struct PixelArt {
    std::string source;               // file name, for messages
    std::map<char, std::string> key;  // character -> colour number or variable name
    std::vector<std::string> rows;
};

PixelArt read_pixel_art(const std::filesystem::path& path);
PixelArt parse_pixel_art(const std::string& text, const std::string& source);

// Renders the art; every variable named in the key must be given a colour.
IndexedImage render_pixel_art(const PixelArt& art, const std::map<std::string, int>& colours = {});

}  // namespace shooter_data

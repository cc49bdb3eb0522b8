// The four picture files of hurdles made from the sprite art: the cell strip of each file in
// its colours (the shifted copies side by side), split into one 1-bit layer per colour and
// stored as a Windows bitmap the game's loader reads band by band.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hurdles/screen.h"
#include "tools/hurdles_art/sprite_art.h"

namespace hurdles_art {

// The cells of one file, in colours, `used` bytes wide and 32 rows high.
IndexedImage running_strip(const IndexedImage& art);  // SKOCZEK / SKOCZEKG: 4 shifted copies
IndexedImage standing_strip(const IndexedImage& stand1, const IndexedImage& stand2);
IndexedImage fence_strip(const IndexedImage& art);  // PLOTEK: 4 shifted copies

// Pixels of the 128-row picture, top row first: 0 paints the band's colour, 1 is
// transparent. Band n (bottom band 0) is rows 96 - 32n .. 127 - 32n; a band that the file
// does not use is all 1.
std::vector<std::vector<std::uint8_t>> band_pixels(const hurdles::PictureFile& file,
                                                   const IndexedImage& strip);

// A complete 1-bit bitmap file (file and information headers, black and white palette,
// rows bottom first padded to `stride`) of `pixels` (0/1, top row first).
std::vector<std::uint8_t> bmp_file(const std::vector<std::vector<std::uint8_t>>& pixels,
                                   int stride);

struct NamedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
// The four files in the order of hurdles::kPictureFiles.
std::vector<NamedFile> picture_files(const SpriteArt& art);

// Rows 0-31 of the hidden page (640 x 32) as the game's loader paints them from the files:
// sky, then each file's bands in order, the mirror of the running jumper beside it.
IndexedImage loaded_sprite_rows(const std::vector<NamedFile>& files);

}  // namespace hurdles_art

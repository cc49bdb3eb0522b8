/*
 * Turns coloured sprite art into 1-bit bitmap files and can play them back. Art is first laid out
 * as a strip of cells, the strip is split into one band of rows per colour, and the bands are
 * written as a bitmap. The playback reads those bytes again and paints the bands on a sky page, so
 * both directions have to agree on band order, bit sense and row order.
 */
#include "tools/hurdles_art/picture_files.h"

#include <stdexcept>

namespace hurdles_art {

namespace {

constexpr int kRunCell = 32;    // pixels of a running or air cell
constexpr int kFenceCell = 16;  // pixels of a fence cell
constexpr int kShift = 2;       // pixels between copy k and copy k + 1
constexpr int kCopies = 4;

// Copy k starts at (cell + 2) × k, for a running cell at 0, 34, 68 and 102. The last copy sits 6
// pixels into its cell, so art wider than cell − 6 (26 for running, 10 for a fence) would reach
// past it.
IndexedImage shifted_copies(const IndexedImage& art, int cell) {
    IndexedImage strip(cell * kCopies, kArtRows, kSky);
    for (int k = 0; k < kCopies; ++k) strip.blit(art, cell * k + kShift * k, 0);
    return strip;
}

// Low byte first; bits above the sixteenth are dropped.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, so 0x00FFFFFF becomes FF FF FF 00, the palette's blue, green, red, 0 order.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

}  // namespace

IndexedImage running_strip(const IndexedImage& art) {
    return shifted_copies(art, kRunCell);
}

// The cells are not shifted; the second starts where the first one's width ends.
IndexedImage standing_strip(const IndexedImage& stand1, const IndexedImage& stand2) {
    IndexedImage strip(stand1.width() + stand2.width(), kArtRows, kSky);
    strip.blit(stand1, 0, 0);
    strip.blit(stand2, stand1.width(), 0);
    return strip;
}

IndexedImage fence_strip(const IndexedImage& art) {
    return shifted_copies(art, kFenceCell);
}

std::vector<std::vector<std::uint8_t>> band_pixels(const hurdles::PictureFile& file,
                                                   const IndexedImage& strip) {
    const int width = file.used * 8;
    // Checked before the loops, which read the strip over the file's full width and band height.
    if (strip.width() != width || strip.height() != hurdles::kBandRows)
        throw std::logic_error(std::string(file.name) + ": the strip does not fit the file");
    // All pixels start transparent, so bands without a colour need no work, and a strip pixel
    // whose colour the file does not list is painted nowhere.
    std::vector<std::vector<std::uint8_t>> rows(
        hurdles::kPictureRows, std::vector<std::uint8_t>(static_cast<std::size_t>(width), 1));
    for (int band = 0; band < 4; ++band) {
        const int colour = file.colour[band];
        if (colour < 0) continue;
        // Band 0 gets the bottom rows, 96–127 of 128; as bmp_file stores the bottom row first, it
        // then comes first in the file.
        const int top = (3 - band) * hurdles::kBandRows;
        for (int y = 0; y < hurdles::kBandRows; ++y)
            for (int x = 0; x < width; ++x)
                if (strip.at(x, y) == colour)
                    rows[static_cast<std::size_t>(top + y)][static_cast<std::size_t>(x)] = 0;
    }
    return rows;
}

// Needs at least one row, and rows of equal length, because the width is taken from the first.
std::vector<std::uint8_t> bmp_file(const std::vector<std::vector<std::uint8_t>>& pixels,
                                   int stride) {
    const auto height = static_cast<std::uint32_t>(pixels.size());
    const auto width = static_cast<std::uint32_t>(pixels.front().size());
    if (static_cast<std::uint32_t>(stride) * 8 < width || stride % 4 != 0)
        throw std::logic_error("bitmap stride must hold a row and be a multiple of 4");
    const std::uint32_t image_bytes = height * static_cast<std::uint32_t>(stride);
    // The headers and palette written below add up to 14 + 40 + 8 = 62 bytes; this constant has to
    // match them, or the pixel offset and file size fields would be wrong.
    const std::uint32_t offset = hurdles::kPictureHeader;
    std::vector<std::uint8_t> out;
    out.reserve(offset + image_bytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put_u32(out, offset + image_bytes);
    put_u32(out, 0);
    put_u32(out, offset);
    // Information header.
    put_u32(out, 40);
    put_u32(out, width);
    put_u32(out, height);  // positive: bottom row first
    put_u16(out, 1);       // planes
    put_u16(out, 1);       // bits per pixel
    put_u32(out, 0);       // no compression
    put_u32(out, image_bytes);
    put_u32(out, 2835);  // 72 dots per inch
    put_u32(out, 2835);
    put_u32(out, 2);  // colours in the palette
    put_u32(out, 2);
    // Palette: 0 black (a painted pixel), 1 white (transparent); blue, green, red, 0.
    put_u32(out, 0x00000000);
    put_u32(out, 0x00FFFFFF);
    // The test comes before the decrement, so the unsigned counter visits row 0 and then stops.
    // Bytes past the width stay 0 as padding.
    for (std::uint32_t r = height; r-- > 0;) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
        for (std::uint32_t x = 0; x < width; ++x)
            if (pixels[r][x]) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<NamedFile> picture_files(const SpriteArt& art) {
    // Paired by index with hurdles::kPictureFiles, so the order and number of strips must follow
    // that table.
    const IndexedImage strips[] = {running_strip(art.run), running_strip(art.air),
                                   standing_strip(art.stand1, art.stand2), fence_strip(art.fence)};
    std::vector<NamedFile> files;
    for (std::size_t i = 0; i < hurdles::kPictureFiles.size(); ++i) {
        const hurdles::PictureFile& f = hurdles::kPictureFiles[i];
        files.push_back({f.name, bmp_file(band_pixels(f, strips[i]), f.stride)});
    }
    return files;
}

IndexedImage loaded_sprite_rows(const std::vector<NamedFile>& files) {
    IndexedImage page(640, hurdles::kBandRows, kSky);
    for (std::size_t i = 0; i < hurdles::kPictureFiles.size(); ++i) {
        const hurdles::PictureFile& f = hurdles::kPictureFiles[i];
        const std::vector<std::uint8_t>& bytes = files.at(i).bytes;
        if (bytes.size() < static_cast<std::size_t>(hurdles::picture_file_size(f)))
            throw std::logic_error(std::string(f.name) + " is too short");
        // Painted from band 3 down to band 0: where bands overlap, the lower-numbered one wins.
        for (int band = 3; band >= 0; --band) {
            if (f.colour[band] < 0) continue;
            const auto colour = static_cast<std::uint8_t>(f.colour[band]);
            for (int k = 0; k < hurdles::kBandRows; ++k) {
                const std::size_t row = static_cast<std::size_t>(
                    hurdles::kPictureHeader + (band * hurdles::kBandRows + k) * f.stride);
                // Rows are stored bottom first, so k = 0 of a band is page row 31 when bands have
                // 32 rows.
                const int y = hurdles::kBandRows - 1 - k;
                for (int x = 0; x < f.used * 8; ++x) {
                    const bool painted =
                        !((bytes[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1);
                    if (!painted) continue;
                    page.set(f.column * 8 + x, y, colour);
                    // A pixel and its mirror have page columns that add up to 255: with f.column
                    // 0, x = 0 goes to 255 and x = 31 to 224.
                    if (f.mirrored) page.set((31 - f.column) * 8 + 7 - x, y, colour);
                }
            }
        }
    }
    return page;
}

}  // namespace hurdles_art

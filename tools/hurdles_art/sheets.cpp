/*
 * Turns the hurdles art into PNG sheets, working on indexed pictures in memory and converting to
 * RGB only in the last step, write. The three sheet functions share one path: get the pictures,
 * enlarge them, rule cell lines where they help, lay them out on a grey mat. No state is kept
 * between calls.
 */
#include "tools/hurdles_art/sheets.h"

#include <algorithm>

#include "tools/shooter_data/png_writer.h"

namespace hurdles_art {

namespace {

constexpr std::uint8_t kMat = 7;   // light grey around the pictures
constexpr std::uint8_t kGrid = 8;  // dark grey cell lines
constexpr int kGap = 8;

// Integer division repeats each source pixel as a square block, so edges stay sharp: at scale 4,
// output columns 0-3 all read source column 0.
IndexedImage enlarged(const IndexedImage& image, int scale) {
    IndexedImage out(image.width() * scale, image.height() * scale, 0);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, image.at(x / scale, y / scale));
    return out;
}

// Pictures side by side on the mat, `kGap` apart and around.
IndexedImage side_by_side(const std::vector<IndexedImage>& pictures) {
    // One gap stands before the first picture and one after each: widths 208, 208, 320, 320 and 80
    // give 1136 + 6 * 8 = 1184. Shorter pictures hang from the top with mat below.
    int width = kGap;
    int height = 0;
    for (const auto& p : pictures) {
        width += p.width() + kGap;
        height = std::max(height, p.height());
    }
    IndexedImage out(width, height + 2 * kGap, kMat);
    int x = kGap;
    for (const auto& p : pictures) {
        out.blit(p, x, kGap);
        x += p.width() + kGap;
    }
    return out;
}

// Adds no gap, because strips from side_by_side bring their own margin; a narrower strip is filled
// up with mat on its right.
IndexedImage stacked(const std::vector<IndexedImage>& pictures) {
    int width = 0;
    int height = 0;
    for (const auto& p : pictures) {
        width = std::max(width, p.width());
        height += p.height();
    }
    IndexedImage out(width, height, kMat);
    int y = 0;
    for (const auto& p : pictures) {
        out.blit(p, 0, y);
        y += p.height();
    }
    return out;
}

// Grid lines every `cell` source pixels on an enlarged picture.
void draw_cells(IndexedImage& image, int cell, int scale) {
    // Ruled after enlarging, a line is one output pixel wide and hides only part of the first
    // source column of its cell.
    for (int x = 0; x < image.width(); x += cell * scale)
        for (int y = 0; y < image.height(); ++y) image.set(x, y, kGrid);
}

void write(const std::filesystem::path& path, const IndexedImage& image) {
    shooter_data::write_png(path, shooter_data::to_rgb(image, standard_palette()));
}

IndexedImage crop(const IndexedImage& image, int x0, int width) {
    IndexedImage out(width, image.height(), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x) out.set(x, y, image.at(x0 + x, y));
    return out;
}

}  // namespace

shooter_data::GamePalette standard_palette() {
    shooter_data::GamePalette palette{};
    for (std::size_t c = 0; c < palette.size(); ++c)
        palette[c] = shooter_data::ega_dac_entry(shooter_data::kDacEntryOfColour[c]);
    return palette;
}

void write_art_sheet(const std::filesystem::path& path, const SpriteArt& art) {
    const IndexedImage sources =
        side_by_side({enlarged(art.run, 8), enlarged(art.air, 8), enlarged(art.stand1, 8),
                      enlarged(art.stand2, 8), enlarged(art.fence, 8)});
    IndexedImage run = enlarged(running_strip(art.run), 4);
    IndexedImage air = enlarged(running_strip(art.air), 4);
    IndexedImage fence = enlarged(fence_strip(art.fence), 4);
    // A jumper's copy is 4 bytes (32 pixels) wide and a fence's 2 bytes (16), so the lines fall
    // where each copy begins.
    draw_cells(run, 32, 4);
    draw_cells(air, 32, 4);
    draw_cells(fence, 16, 4);
    write(path, stacked({sources, side_by_side({run, air}), side_by_side({fence})}));
}

void write_sprite_sheet(const std::filesystem::path& path, const std::vector<NamedFile>& files) {
    const IndexedImage rows = loaded_sprite_rows(files);
    IndexedImage left = enlarged(crop(rows, 0, 320), 4);
    IndexedImage right = enlarged(crop(rows, 320, 320), 4);
    draw_cells(left, 8, 4);
    draw_cells(right, 8, 4);
    write(path, stacked({side_by_side({left}), side_by_side({right})}));
}

void write_file_sheet(const std::filesystem::path& path, const std::vector<NamedFile>& files) {
    std::vector<IndexedImage> pictures;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Files are paired with the table by index alone, so they must come in the order of
        // kPictureFiles.
        const hurdles::PictureFile& f = hurdles::kPictureFiles[i];
        const std::vector<std::uint8_t>& bytes = files[i].bytes;
        IndexedImage picture(f.used * 8, hurdles::kPictureRows, 0);
        for (int y = 0; y < hurdles::kPictureRows; ++y) {
            // Rows are stored bottom up: y = 0 reads the last one. Only the first `used` bytes of
            // each `stride` are drawn.
            const std::size_t row = static_cast<std::size_t>(
                hurdles::kPictureHeader + (hurdles::kPictureRows - 1 - y) * f.stride);
            for (int x = 0; x < picture.width(); ++x) {
                // The highest bit is the leftmost pixel: x = 10 tests bit 5 of byte 1.
                const bool set = (bytes[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
                picture.set(x, y, set ? kWhite : kBlack);
            }
        }
        pictures.push_back(enlarged(picture, 2));
    }
    write(path, side_by_side(pictures));
}

}  // namespace hurdles_art

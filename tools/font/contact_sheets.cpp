/*
 * Draws sample text, whole character tables and emblems into palette images, straight from the
 * font bytes or bitmaps passed in. The two proportional sheets convert their UTF-8 samples with
 * to_mazovia and hand them to draw_proportional_text, which looks each byte up as a glyph code.
 * The monospaced sheet reads its cells from the font bytes directly, and the emblem sheet copies
 * bitmaps. Each sheet works out its size first, since an IndexedImage cannot grow and drops pixels
 * outside its borders.
 */
#include "tools/font/contact_sheets.h"

#include <string>
#include <vector>

#include "tools/font/large_fonts.h"
#include "tools/font/mazovia.h"
#include "tools/font/mono_font.h"
#include "tools/font/proportional_font.h"

namespace fontgen {

void draw_proportional_text(IndexedImage& image, std::span<const std::uint8_t> font,
                            int layer_count, int x, int y, std::string_view text, int spacing,
                            std::uint8_t colour1, std::uint8_t colour2) {
    const ProportionalFontView view(font, layer_count);
    for (char c : text) {
        // A space has a fixed advance and gets no spacing added. A code without a glyph leaves the
        // pen where it was.
        if (c == ' ') {
            x += kSpaceAdvance;
            continue;
        }
        const auto glyph = view.glyph(static_cast<std::uint8_t>(c));
        if (!glyph) continue;
        // Layers are drawn in order, so where both have a pixel the second one's colour stays.
        for (int layer = 0; layer < layer_count; ++layer) {
            for (int row = 0; row < glyph->rows; ++row) {
                for (int col = 0; col < glyph->width_bytes * 8; ++col) {
                    if (glyph->pixel(layer, col, row)) {
                        image.set(x + col, y - glyph->rise + row, layer == 0 ? colour1 : colour2);
                    }
                }
            }
        }
        x += glyph->advance + spacing;
    }
}

namespace {

// One sample line of the large sheet. It carries no y, because lines are stacked from the top in
// list order.
struct TextLine {
    std::uint8_t background;
    const char* text;  // UTF-8
    int x;
    int spacing;
    std::uint8_t colour1;
    std::uint8_t colour2;
};

constexpr int kLineHeight = 52;
// Of the 52 rows of a line, 38 lie above the baseline row and 14 from it downwards.
constexpr int kBaselineInLine = 38;
constexpr int kFrameRowHeight = 64;

// The glyph centred in a 48×48 symbol frame as the falling symbols are drawn: its left
// column 23 − advance / 2 and its top row 23 − height / 2 inside the frame.
void draw_symbol(IndexedImage& image, std::span<const std::uint8_t> font, int fx, int fy,
                 std::uint8_t code, std::uint8_t colour1, std::uint8_t frame_colour) {
    // Two nested outlines make a frame two pixels thick inside the 48×48 square.
    image.frame(fx, fy, fx + 47, fy + 47, frame_colour);
    image.frame(fx + 1, fy + 1, fx + 46, fy + 46, frame_colour);
    const auto glyph = ProportionalFontView(font, 2).glyph(code);
    if (!glyph) return;
    const std::string text(1, static_cast<char>(code));
    // The rise is added to y because draw_proportional_text takes it off again, which leaves the
    // top row at the centred place. A glyph with advance 20 and 30 rows starts at column fx + 13
    // and row fy + 8.
    draw_proportional_text(image, font, 2, fx + 23 - glyph->advance / 2,
                           fy + 23 - glyph->rows / 2 + glyph->rise, text, 0, colour1, 0);
}

}  // namespace

IndexedImage large_font_sheet(std::span<const std::uint8_t> font24) {
    const std::vector<TextLine> lines{
        {11, "START - <Enter>", 120, 4, 0, 12},
        {11, "ZAGRAJ JESZCZE KIEDYŚ !", 35, 4, 14, 4},
        {11, "ABCDEFGHIJKLM", 32, 4, 15, 4},
        {11, "NOPQRSTUVWXYZ", 32, 4, 14, 4},
        {11, "ĄĆĘŁŃÓŚŹŻ  LICZBA PRÓB", 32, 2, 15, 4},
        {3, "abcdefghijklm", 32, 4, 11, 0},
        {3, "nopqrstuvwxyz", 32, 4, 10, 0},
        {3, "ąćęłńóśźż  0123456789", 32, 4, 12, 0},
        {3, "! - < > : , .  HOPLA  żółć", 32, 4, 9, 0},
        {3, "Stopień trudności:", 58, 2, 11, 0},
        {3, " - średnie", 216, 2, 10, 0},
        {13, "Pierwsza litera: Ż", 108, 2, 12, 0},
    };
    const std::string symbols = to_mazovia("AąŚżgjĘ7Mźy");
    // Twelve lines of 52 rows and two symbol rows of 64 give 752 rows. A line added to the list is
    // counted by itself, but a third pair of symbol colours needs the factor 2 raised.
    const int height = static_cast<int>(lines.size()) * kLineHeight + 2 * kFrameRowHeight;
    IndexedImage image(640, height, 0);
    int top = 0;
    for (const TextLine& line : lines) {
        image.fill(0, top, 639, top + kLineHeight - 1, line.background);
        draw_proportional_text(image, font24, 2, line.x, top + kBaselineInLine,
                               to_mazovia(line.text), line.spacing, line.colour1, line.colour2);
        top += kLineHeight;
    }
    // The farewell line must end before pixel 620: mark that column on its line.
    image.fill(620, kLineHeight, 620, 2 * kLineHeight - 1, 12);
    const std::uint8_t symbol_colours[][2] = {{3, 10}, {13, 9}};
    for (const auto& colours : symbol_colours) {
        image.fill(0, top, 639, top + kFrameRowHeight - 1, colours[0]);
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            // Frames stand 56 pixels apart, 48 of frame and 8 of gap. The eleventh starts at 576
            // and ends at 623, so a twelfth symbol would run over the right border at 640.
            draw_symbol(image, font24, 16 + 56 * static_cast<int>(i), top + 8,
                        static_cast<std::uint8_t>(symbols[i]), colours[1], 0);
        }
        top += kFrameRowHeight;
    }
    return image;
}

IndexedImage small_font_sheet(std::span<const std::uint8_t> font18) {
    const char* lines[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
                           "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż 0123456789", "! - < > : , .  ZAGRAJ JESZCZE"};
    constexpr int kSmallLine = 36;
    IndexedImage image(640, static_cast<int>(std::size(lines)) * kSmallLine + 8, 11);
    int y = 28;
    for (const char* line : lines) {
        // This font has one layer, so the second colour is not used. Baselines run 28, 64, 100 and
        // 136 in a picture 152 rows high.
        draw_proportional_text(image, font18, 1, 16, y, to_mazovia(line), 2, 0, 0);
        y += kSmallLine;
    }
    return image;
}

IndexedImage mono_font_sheet(std::span<const std::uint8_t> e14x8) {
    constexpr int kPitchX = 12;
    constexpr int kPitchY = 18;
    const char* samples[] = {"               OPRACOWALI:", "Zażółć gęślą jaźń. ŹRÓDŁO ŚĆ ĄĘ",
                             "The quick brown fox 0123456789 {}[]()<>"};
    const int grid_height = 16 * kPitchY + 8;
    IndexedImage image(16 * kPitchX + 8 + 8 * 40, grid_height, 1);
    // Sets the lit bits and leaves the rest of the cell alone, so the caller paints the
    // background, and a line set close under another does not wipe out its lower rows. A cell is
    // kCellRows bytes, one a row with the top bit leftmost; the font must hold all 256 cells, as
    // the index is not checked.
    const auto draw_char = [&](int x, int y, std::uint8_t code, std::uint8_t colour) {
        for (int row = 0; row < kCellRows; ++row) {
            const std::uint8_t bits = e14x8[static_cast<std::size_t>(code) * kCellRows + row];
            for (int col = 0; col < kCellColumns; ++col) {
                if (bits & (0x80u >> col)) image.set(x + col, y + row, colour);
            }
        }
    };
    for (int code = 0; code < 256; ++code) {
        // Sixteen codes a row: code 65 is column 1 of row 4, so its cell starts at (16, 76).
        const int x = 4 + (code % 16) * kPitchX;
        const int y = 4 + (code / 16) * kPitchY;
        image.fill(x, y, x + kCellColumns - 1, y + kCellRows - 1, 0);
        draw_char(x, y, static_cast<std::uint8_t>(code), 11);
    }
    // Sample lines with touching cells, one in the credits' colour over the blue, one dark
    // on light, rows 12 apart as the credits block puts them.
    int y = 8;
    // The samples start right of the grid, at column 200, with room for 40 cells of 8 pixels. The
    // longest has 39 characters, and one past 40 would be cut at the border.
    const int x0 = 16 * kPitchX + 8;
    image.fill(x0, 0, image.width() - 1, image.height() - 1, 1);
    for (const char* sample : samples) {
        const std::string text = to_mazovia(sample);
        for (std::size_t i = 0; i < text.size(); ++i) {
            draw_char(x0 + 8 * static_cast<int>(i), y, static_cast<std::uint8_t>(text[i]), 11);
        }
        y += 12;
    }
    y += 16;
    image.fill(x0, y - 4, image.width() - 1, y + 3 * 14 + 4, 15);
    for (const char* sample : samples) {
        const std::string text = to_mazovia(sample);
        for (std::size_t i = 0; i < text.size(); ++i) {
            draw_char(x0 + 8 * static_cast<int>(i), y, static_cast<std::uint8_t>(text[i]), 0);
        }
        y += 14;
    }
    return image;
}

IndexedImage emblem_sheet(const Bitmap& large, const Bitmap& small) {
    // The 24 columns are three gaps of 8: left, between and right. The height follows the large
    // emblem alone, so the small one must not be taller if it is to show whole.
    IndexedImage image(large.width() + small.width() + 24, large.height() + 16, 11);
    const auto draw = [&](const Bitmap& picture, int x0, int y0) {
        image.fill(x0, y0, x0 + picture.width() - 1, y0 + picture.height() - 1, 15);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.at(x, y)) image.set(x0 + x, y0 + y, 0);
            }
        }
    };
    draw(large, 8, 8);
    draw(small, large.width() + 16, 8);
    return image;
}

}  // namespace fontgen

#include "tools/crates_data/sheets.h"

#include <array>

#include "tools/crates_data/bit_rows.h"
#include "tools/crates_data/helicopter_images.h"
#include "tools/crates_data/people_file.h"
#include "tools/shooter_data/game_palette.h"
#include "tools/shooter_data/png_writer.h"

namespace crates_data {

namespace {

using shooter_data::IndexedImage;

constexpr std::uint8_t kSky = 11, kGrass = 2, kWhite = 15, kBoardFrame = 6, kBoardPanel = 14,
                       kBoardFigure = 1, kCrateFrame = 8, kCap = 8, kBlack = 0;
// The colours a crate's figure is painted in.
constexpr std::array<std::uint8_t, 6> kCrateColours = {3, 6, 9, 2, 12, 13};

shooter_data::GamePalette mode_12h_palette() {
    shooter_data::GamePalette palette;
    for (int c = 0; c < 16; ++c)
        palette[static_cast<std::size_t>(c)] = shooter_data::ega_dac_entry(
            shooter_data::kDacEntryOfColour[static_cast<std::size_t>(c)]);
    return palette;
}

void save(const std::filesystem::path& path, const IndexedImage& image, int scale) {
    shooter_data::write_png(path, shooter_data::to_rgb(image, mode_12h_palette(), scale));
}

void paint_figure(IndexedImage& image, std::span<const std::uint8_t> figures, int k, int x, int y,
                  std::uint8_t colour) {
    paint_bit_rows(image, figures.subspan(static_cast<std::size_t>(k * kFigureBytes)),
                   kFigureWidth / 8, kFigureWidth / 8, kFigureHeight, x, y, colour);
}

// A board: 32 x 32 with its left pixel at x and its top at y; the figure lies 3 rows down.
void draw_board(IndexedImage& image, int x, int y, std::span<const std::uint8_t> figures, int k) {
    image.fill(x, y, x + 31, y + 31, kBoardFrame);
    image.fill(x + 1, y + 1, x + 29, y + 29, kBoardPanel);
    if (k >= 0) paint_figure(image, figures, k, x, y + 3, kBoardFigure);
}

// A crate, 32 x 32, its frame's left pixel at x: grey frame, a line of sky inside its left
// edge, the white panel, and the figure over rows 3-28 as the hidden page carries it.
void draw_crate(IndexedImage& image, int x, int y, std::span<const std::uint8_t> figures, int k,
                std::uint8_t colour) {
    image.fill(x, y, x + 31, y + 31, kCrateFrame);
    image.fill(x + 1, y + 1, x + 30, y + 1, kSky);
    image.fill(x + 1, y + 2, x + 1, y + 30, kSky);
    image.fill(x + 2, y + 2, x + 29, y + 29, kWhite);
    if (k >= 0) paint_figure(image, figures, k, x, y + 3, colour);
}

void draw_helicopter(IndexedImage& image, std::span<const std::uint8_t> htab, int hx, int hy) {
    const int i = ((hx % 8) + 8) % 8;
    paint_bit_rows(image, htab.subspan(static_cast<std::size_t>(i * kHelicopterImageBytes)),
                   kHelicopterWidth / 8, kHelicopterWidth / 8, kHelicopterRows,
                   2 * hx - 2 * (hx % 4), hy, kBlack);
}

void draw_pose(IndexedImage& image, std::span<const std::uint8_t> ludki, int p, int x, int y) {
    image.blit(decode_pose(ludki, p), x, y);
}

// The landscape of a game screen with n hills.
IndexedImage landscape(int n) {
    IndexedImage s(640, 480, kSky);
    s.fill(0, 341, 639, 342, kWhite);
    s.fill(0, 343, 639, 377, kGrass);
    s.fill(0, 378, 639, 379, kWhite);
    for (int y = 380; y <= 411; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x + y) % 2 == 1) s.set(x, y, kBoardFrame);
    s.fill(0, 412, 639, 413, kWhite);
    s.fill(0, 414, 639, 479, kGrass);
    for (int c = 6; c <= 70; c += 16) {  // clouds
        const int x = 8 * c, y = 7;
        s.fill(x + 6, y + 3, x + 26, y + 8, kWhite);
        s.fill(x + 10, y, x + 20, y + 3, kWhite);
        s.fill(x + 2, y + 5, x + 30, y + 8, kWhite);
    }
    for (int i = 0; i < n; ++i) {
        const int x = 544 - 72 * i;
        for (int step = 0; step < 6; ++step) {
            const int w = 31 - 3 * step, r = 342 - 2 * step;
            s.fill(x - w, r - 1, x + w, r, kGrass);
            s.fill(x - w - 3, r - 1, x - w - 1, r, kWhite);
            s.fill(x + w + 1, r - 1, x + w + 3, r, kWhite);
        }
        s.fill(x - 16, 329, x + 16, 330, kWhite);
        s.fill(x - 15, 327, x + 15, 328, kCap);
    }
    return s;
}

int board_pixel(int n, int slot) {
    return 4 * (150 - 18 * n + 18 * slot);
}

}  // namespace

void write_figure_sheet(const std::filesystem::path& path, const WrittenFigures& figures) {
    const int per_row = figures.set.variants > 1 ? figures.set.variants : 6;
    const int rows = (figures.set.figures + per_row - 1) / per_row;
    constexpr int kCell = 76;  // board and crate side by side, with margins
    IndexedImage sheet(per_row * kCell + 4, rows * 40 + 4, kGrass);
    for (int k = 0; k < figures.set.figures; ++k) {
        const int x = 4 + (k % per_row) * kCell, y = 4 + (k / per_row) * 40;
        sheet.fill(x - 2, y - 2, x + kCell - 4, y + 33, kSky);
        draw_board(sheet, x, y, figures.bytes, k);
        draw_crate(sheet, x + 38, y, figures.bytes, k,
                   kCrateColours[static_cast<std::size_t>(k % kCrateColours.size())]);
    }
    save(path, sheet, 4);
}

void write_people_sheet(const std::filesystem::path& path, std::span<const std::uint8_t> ludki) {
    constexpr int kWidth = 5 * 44 + 4;
    IndexedImage sheet(kWidth, 2 * 36 + 4 + 2 * 38, kGrass);
    for (int p = 0; p < kPoses; ++p) draw_pose(sheet, ludki, p, 4 + (p % 5) * 44, 4 + (p / 5) * 36);
    // Two stretches of path: the girl walking right and then waving, the boy coming from
    // the right and walking back.
    using Step = std::pair<int, int>;  // pose, byte column
    const std::array<std::array<Step, 4>, 2> walks = {{
        {{{2, 0}, {3, 6}, {0, 12}, {1, 21}}},
        {{{9, 21}, {8, 15}, {7, 9}, {6, 3}}},
    }};
    for (std::size_t w = 0; w < walks.size(); ++w) {
        const int y = 2 * 36 + 8 + 38 * static_cast<int>(w);
        sheet.fill(0, y - 2, kWidth - 1, y - 1, kWhite);
        sheet.fill(0, y + 32, kWidth - 1, y + 33, kWhite);
        for (int x = 0; x < kWidth; ++x)
            for (int r = 0; r < 32; ++r) sheet.set(x, y + r, (x + r) % 2 ? kBoardFrame : kSky);
        for (const auto& [p, column] : walks[w]) draw_pose(sheet, ludki, p, 8 * column, y);
    }
    save(path, sheet, 5);
}

void write_helicopter_sheet(const std::filesystem::path& path, std::span<const std::uint8_t> htab,
                            std::span<const std::uint8_t> crate_figures) {
    IndexedImage sheet(4 * 80, 2 * 62, kSky);
    for (int i = 0; i < kHelicopterImages; ++i) {
        const int hx = 40 * (i % 4) + i, hy = 4 + 62 * (i / 4);
        draw_helicopter(sheet, htab, hx, hy);
        const int cx = hx + 12;
        draw_crate(sheet, 2 * cx + 2, hy + kHelicopterRows, crate_figures, i, kCrateColours[0]);
    }
    save(path, sheet, 4);
}

void write_scene_sheet(const std::filesystem::path& path, const WrittenFigures& figures,
                       std::span<const std::uint8_t> ludki, std::span<const std::uint8_t> htab) {
    const int n = figures.set.file == kFigureFiles[3].file ? 4 : 6;
    IndexedImage s = landscape(n);
    const int v = figures.set.variants;
    // Board figures: the first drawing of a kind; arrows: one set in slot order.
    std::array<int, 6> board{};
    for (int slot = 0; slot < n; ++slot)
        board[static_cast<std::size_t>(slot)] = v == 4 && n == 4 ? 4 * 2 + slot : slot * v;
    for (int slot = 0; slot < n; ++slot)
        draw_board(s, board_pixel(n, slot), 339, figures.bytes,
                   board[static_cast<std::size_t>(slot)]);
    // A right crate on the hill of slot 1: another drawing of the same kind.
    const int other = v > 1 && n == 6 ? board[1] + v - 1 : board[1];
    draw_crate(s, board_pixel(n, 1), 295, figures.bytes, other, kCrateColours[4]);
    // The helicopter with a crate of the kind of slot 3, on its way.
    const int hx = 180, hy = 105;
    draw_helicopter(s, htab, hx, hy);
    const int carried = v > 1 && n == 6 ? board[3] + 1 : board[3];
    draw_crate(s, 2 * (hx + 12) + 2, hy + kHelicopterRows, figures.bytes, carried,
               kCrateColours[2]);
    draw_pose(s, ludki, 0, 8 * 8, 380);
    draw_pose(s, ludki, 9, 8 * 60, 380);
    save(path, s, 2);
}

}  // namespace crates_data

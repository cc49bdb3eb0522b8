#include "tools/shooter_data/contact_sheets.h"

#include <algorithm>
#include <array>

#include "shooter/sprite_sheet.h"
#include "tools/shooter_data/mapy_file.h"
#include "tools/shooter_data/playfield_layout.h"
#include "tools/shooter_data/png_writer.h"
#include "tools/shooter_data/sheet_font.h"

namespace shooter_data {

namespace {

constexpr int kSheetScale = 4;

std::array<IndexedImage, 11> decode_all(std::span<const std::uint8_t> mapy) {
    std::array<IndexedImage, 11> bitmaps;
    // Results keep the order of kMapySlots, and the fixed indices used below depend on it. The
    // table must not have more than eleven slots.
    for (std::size_t i = 0; i < kMapySlots.size(); ++i)
        bitmaps[i] = decode_bitmap(mapy, static_cast<std::size_t>(kMapySlots[i].offset));
    return bitmaps;
}

// Video memory of one plane set: rows 0-479 visible, 480-818 the hidden sprite sheet.
class MockVideo {
  public:
    explicit MockVideo(const IndexedImage& screen) : memory_(640, 819, 0) {
        memory_.blit(screen, 0, 0);
        // The hidden rows 480 to 780 start as sky, so the margins around sprites copied from there
        // show the sky colour. The rows after 780 stay at 0.
        memory_.fill(0, 480, 639, 780, kSkyColour);
    }

    void put_bitmap(const IndexedImage& bitmap, int offset) {
        // An offset counts bytes, with 80 bytes to a row and 8 pixels to a byte. 52005 is row 650
        // and byte 5, which is pixel column 40.
        memory_.blit(bitmap, offset % 80 * 8, offset / 80);
    }

    // Copies width x rows bytes from the sheet; rows outside clip_top..clip_bottom are left out.
    void copy(int source, int width, int rows, int x, int y, int clip_top, int clip_bottom) {
        for (int r = 0; r < rows; ++r) {
            const int row = y + r;
            // The source row moves on with r even for rows left out, so a sprite is cut at the
            // edge and not shifted. With y = 2 and clip_top = 26 the first 24 rows are missing.
            if (row < clip_top) continue;
            if (row > clip_bottom) break;
            for (int px = 0; px < width * 8; ++px)
                memory_.set(x * 8 + px, row, memory_.at(source % 80 * 8 + px, source / 80 + r));
        }
    }

    IndexedImage& memory() { return memory_; }

    IndexedImage crop(int y0, int rows) const {
        IndexedImage out(640, rows, 0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 640; ++x) out.set(x, y, memory_.at(x, y0 + y));
        return out;
    }

  private:
    IndexedImage memory_;
};

}  // namespace

void write_playfield_sheet(const std::filesystem::path& path, const IndexedImage& screen,
                           const GamePalette& palette) {
    write_png(path, to_rgb(screen, palette));
}

void write_bitmap_sheet(const std::filesystem::path& path, std::span<const std::uint8_t> mapy,
                        const GamePalette& palette) {
    const std::array<IndexedImage, 11> bitmaps = decode_all(mapy);
    // Two rows: shot, the three frames, launcher; then the hit sprites and the marks.
    const std::array<std::array<int, 6>, 2> rows = {{{0, 1, 3, 2, 4, -1}, {5, 6, 9, 7, 8, 10}}};
    constexpr int kGap = 6;
    int width = 0;
    for (const auto& row : rows) {
        // Starts with the left gap and adds a gap after each bitmap, so the wider row decides the
        // sheet's width.
        int w = kGap;
        for (int index : row)
            if (index >= 0) w += bitmaps[static_cast<std::size_t>(index)].width() + kGap;
        width = std::max(width, w);
    }
    // Two rows of 50 and three gaps of 6 make the sheet 118 pixels high before enlarging.
    IndexedImage sheet(width, 2 * 50 + 3 * kGap, kSkyColour);
    int y = kGap;
    for (const auto& row : rows) {
        int x = kGap;
        for (int index : row) {
            if (index < 0) continue;
            const IndexedImage& b = bitmaps[static_cast<std::size_t>(index)];
            // A dark grey outline around each bitmap shows its extent.
            sheet.fill(x - 1, y - 1, x + b.width(), y + b.height(), 8);
            sheet.blit(b, x, y);
            x += b.width() + kGap;
        }
        y += 50 + kGap;
    }
    write_png(path, to_rgb(sheet, palette, kSheetScale));
}

void write_mock_screens(const std::filesystem::path& game_path,
                        const std::filesystem::path& sheet_path, const IndexedImage& screen,
                        std::span<const std::uint8_t> mapy, const GamePalette& palette) {
    const std::array<IndexedImage, 11> b = decode_all(mapy);
    MockVideo video(screen);

    // The symbol sprites, as the game renders them into the sheet.
    const char symbols[31] = "AaBbKkMTm37bkABMTa3mk7KbTAMkab";
    for (int i = 0; i < 30; ++i) {
        const shooter::SymbolSprite place = shooter::symbol_sprite(i);
        video.put_bitmap(b[static_cast<std::size_t>(shooter::frame_bitmap(place.type))],
                         place.row * 80 + place.column);
        draw_sheet_char(video.memory(), place.column * 8 + 23 - 10, place.row + 23 - 14, symbols[i],
                        4, place.colour, 0);
    }
    // The fixed sprites at their sheet offsets.
    for (const shooter::FixedSprite& f : shooter::kFixedSprites)
        video.put_bitmap(b[static_cast<std::size_t>(f.bitmap)], f.offset);
    write_png(sheet_path, to_rgb(video.crop(480, 339), palette, 2));

    // Falling symbols (one half above the play area), two hit sprites, shots, launcher.
    struct Placed {
        int sprite, x, y;
    };
    const auto sprite = [](int i) { return shooter::symbol_sprite(i).sprite; };
    const Placed symbols_shown[] = {{sprite(0), 20, 70},   {sprite(3), 31, 160},
                                    {sprite(14), 44, 250}, {sprite(27), 58, 100},
                                    {sprite(8), 66, 320},  {sprite(5), 52, 2}};
    constexpr int kTop = shooter::kPlayAreaTop, kBottom = shooter::kPlayAreaBottom;
    for (const Placed& p : symbols_shown) video.copy(p.sprite, 6, 53, p.x, p.y, kTop, kBottom);
    video.copy(shooter::kSheetGood, 6, 53, 37, 190, kTop, kBottom);
    video.copy(shooter::kSheetBad, 6, 53, 24, 340, kTop, kBottom);
    video.copy(shooter::kSheetShot, 2, 43, 39, 280, kTop, kBottom);
    video.copy(shooter::kSheetShot, 2, 43, 39, 400, kTop, kBottom);
    video.copy(shooter::kSheetLauncher, 8, 18, 36, kLauncherRow, 0, 479);  // copied unclipped

    // Stage 1 complete, stage 2 with three marks, stage 3 not begun; stage 2's target shown.
    for (int place = 1; place <= 8; ++place)
        video.copy(shooter::kSheetMark1, 3, 15, mark_x(1) / 8, mark_y(place), 0, 479);
    for (int place = 1; place <= 3; ++place)
        video.copy(shooter::kSheetMark2, 3, 15, mark_x(2) / 8, mark_y(place), 0, 479);
    draw_sheet_char(video.memory(), 25, 437 - 28, 'B', 4, kStageColours[1], 0);
    draw_sheet_char(video.memory(), 25 + 20 + 7 + 2, 437 - 28, 'b', 4, kStageColours[1], 0);
    write_png(game_path, to_rgb(video.crop(0, 480), palette));
}

void write_colour_sheet(const std::filesystem::path& path, const GamePalette& palette) {
    IndexedImage sheet(640, 480, 15);
    // The sixteen colours.
    for (int c = 0; c < 16; ++c)
        sheet.fill(c * 40, 0, c * 40 + 39, 39, static_cast<std::uint8_t>(c));
    // Letters in the text colours on every background they are written on: option screen
    // (3), frame insides and target box, play area, title strip.
    const std::uint8_t backgrounds[] = {3, 15, 14, 13, 11};
    const std::uint8_t inks[] = {10, 9, 12, 11, 14, 15};
    for (int row = 0; row < 5; ++row) {
        // The bands are 44 pixels high and 48 apart, so the fifth covers rows 242 to 285 and ends
        // above the title sketch at 296.
        const int y = 50 + row * 48;
        sheet.fill(0, y, 639, y + 43, backgrounds[row]);
        for (int k = 0; k < 6; ++k) {
            draw_sheet_char(sheet, 16 + k * 104, y + 8, 'A', 4, inks[k], 0);
            draw_sheet_char(sheet, 16 + k * 104 + 28, y + 8, 'k', 4, inks[k], 0);
            draw_sheet_char(sheet, 16 + k * 104 + 56, y + 8, '7', 4, inks[k], 0);
        }
    }
    // Title: letters of colours 0-14 on white, the title word in 12 edged with 7, the credits
    // strip in 11 with black text.
    const int top = 296;
    sheet.fill(0, top, 639, 479, 15);
    // A fixed seed gives the same scatter of letters in every run, so two sheets can be compared.
    // The unsigned arithmetic wraps around by definition.
    unsigned state = 12345;
    const char letters[] = "ABKMTabkm37";
    for (int i = 0; i < 220; ++i) {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        const int x = static_cast<int>((state >> 8) % 620);
        state = state * 1103515245u + 12345u;
        const int y = top + static_cast<int>((state >> 8) % 130);
        state = state * 1103515245u + 12345u;
        // The remainder is 0 to 14, so no letter takes the white, 15, of the background.
        const auto colour = static_cast<std::uint8_t>((state >> 8) % 15);
        draw_sheet_char(sheet, x, y, letters[(state >> 16) % 11], 2, colour, colour);
    }
    const char word[] = "MAKBAT";
    // Drawn after the scattered letters, so that the word lies on top of them.
    for (int i = 0; i < 6; ++i) draw_sheet_char(sheet, 200 + i * 40, top + 50, word[i], 6, 12, 7);
    sheet.fill(0, 440, 639, 479, 11);
    for (int i = 0; i < 12; ++i) draw_sheet_char(sheet, 64 + i * 12, 452, letters[i % 11], 2, 0, 0);
    write_png(path, to_rgb(sheet, palette));
}

void write_waveform_sheet(const std::filesystem::path& path,
                          const std::vector<NamedSample>& samples) {
    constexpr int kWidth = 1000, kWave = 128, kBits = 16, kGap = 12;
    // Each sample takes 128 + 16 + 12 = 156 rows. The width allows 1000 columns of 10 bytes, so
    // anything after byte 10000 is not shown.
    RgbImage out{kWidth, static_cast<int>(samples.size()) * (kWave + kBits + kGap), {}};
    out.rgb.assign(static_cast<std::size_t>(out.width * out.height * 3), 255);
    // put does not check its coordinates; the loops below keep x and y inside the picture.
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
        const std::size_t i = static_cast<std::size_t>((y * out.width + x) * 3);
        out.rgb[i] = r, out.rgb[i + 1] = g, out.rgb[i + 2] = bl;
    };
    int top = 0;
    for (const NamedSample& s : samples) {
        // One column per millisecond (10 samples): the range the wave covers in it.
        for (int x = 0; x < kWidth; ++x) {
            put(x, top + kWave / 2, 200, 200, 200);
            const std::size_t first = static_cast<std::size_t>(x) * 10;
            // Past the end of the sample only the grey centre line is drawn. Going on would also
            // give minmax_element an empty range, whose result must not be dereferenced.
            if (first >= s.bytes.size()) continue;
            const auto begin = s.bytes.begin() + static_cast<std::ptrdiff_t>(first);
            const auto end =
                s.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(first + 10, s.bytes.size()));
            const auto [lo, hi] = std::minmax_element(begin, end);
            // Halves the 256 levels to fit 128 rows, with high values on top: 255 lands on row 0,
            // 127 on the centre row 64 and 0 on row 127.
            for (int v = *lo; v <= *hi; ++v) put(x, top + (255 - v) / 2, 30, 60, 200);
            // In the strip below the wave, a byte above 0x7F counts as on. A column is black when
            // all its bytes are on, grey when they are mixed, and stays white when all are off.
            const bool on = std::count_if(begin, end, [](std::uint8_t v) { return v > 0x7F; }) > 0;
            const bool off =
                std::count_if(begin, end, [](std::uint8_t v) { return v <= 0x7F; }) > 0;
            for (int y = 0; y < kBits; ++y)
                if (on && off)
                    put(x, top + kWave + y, 90, 90, 90);
                else if (on)
                    put(x, top + kWave + y, 0, 0, 0);
        }
        top += kWave + kBits + kGap;
    }
    write_png(path, out);
}

}  // namespace shooter_data

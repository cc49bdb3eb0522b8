// The hidden page below the visible picture: everything that moves, prepared once per
// scene so that every frame is drawn by whole-byte copies. Helicopter images on the sky,
// the figure cells (the crate panel row with a figure at four shifts), the people poses over
// the ground pattern, the sky rows above a falling crate and the crate frame.
#include "common/draw.h"
#include "common/write_modes.h"
#include "crates/ekran.h"
#include "crates/htab.h"
#include "platform/pc.h"

namespace crates {

// The crate frame at four shifts: copy j starts at pixel 2j + 2 of its 40 pixels.
// clang-format off
const std::uint8_t gtab[6 * 20] = {
    // the top line
    0x3f, 0xff, 0xff, 0xff, 0xc0, 0x0f, 0xff, 0xff, 0xff, 0xf0,
    0x03, 0xff, 0xff, 0xff, 0xfc, 0x00, 0xff, 0xff, 0xff, 0xff,
    // both sides
    0x20, 0x00, 0x00, 0x00, 0x40, 0x08, 0x00, 0x00, 0x00, 0x10,
    0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x80, 0x00, 0x00, 0x01,
    // the left side, the right side thick
    0x20, 0x00, 0x00, 0x00, 0xc0, 0x08, 0x00, 0x00, 0x00, 0x30,
    0x02, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x80, 0x00, 0x00, 0x03,
    // the left side, the right side thick
    0x20, 0x00, 0x00, 0x00, 0xc0, 0x08, 0x00, 0x00, 0x00, 0x30,
    0x02, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x80, 0x00, 0x00, 0x03,
    // the shadow under the panel
    0x2f, 0xff, 0xff, 0xff, 0xc0, 0x0b, 0xff, 0xff, 0xff, 0xf0,
    0x02, 0xff, 0xff, 0xff, 0xfc, 0x00, 0xbf, 0xff, 0xff, 0xff,
    // the bottom line
    0x3f, 0xff, 0xff, 0xff, 0xc0, 0x0f, 0xff, 0xff, 0xff, 0xf0,
    0x03, 0xff, 0xff, 0xff, 0xfc, 0x00, 0xff, 0xff, 0xff, 0xff,
};
// clang-format on
// The white panel inside the frame, at the same four shifts.
const std::uint8_t wtab[20] = {0x0f, 0xff, 0xff, 0xff, 0x00, 0x03, 0xff, 0xff, 0xff, 0xc0,
                               0x00, 0xff, 0xff, 0xff, 0xf0, 0x00, 0x3f, 0xff, 0xff, 0xfc};
const std::uint8_t kolor_tab[6] = {3, 6, 9, 2, 12, 13};
std::uint8_t rysbufor[24] = {};

namespace {

constexpr int kBytesPerRow = 80;
constexpr int kHiddenBytes = kHiddenRows * kBytesPerRow;   // 27 120
constexpr int kPanelRow = kCrateFrameRow + 2;              // 334: the panel row of the frame
constexpr int kGroundRow = kHiddenRowOffset + kPeopleRow;  // 762 through svscreen
constexpr std::uint8_t kHelicopterColour = 0;
constexpr std::uint8_t kFrameColour = 8;
constexpr std::uint8_t kPanelColour = 15;
constexpr std::uint8_t kGroundColour = 6;
constexpr int kFrameRows = 6;

std::uint16_t hidden_offset(int row, int column) {
    return static_cast<std::uint16_t>(row * kBytesPerRow + column);
}

// Paints the 1 bits of `mask` into the hidden page in the colour of the last tryb3 (the
// read loads the latches with what is there, which the 0 bits keep).
void paint_hidden(int row, int column, std::uint8_t mask) {
    const std::uint16_t off = hidden_offset(row, column);
    pc::peekb(shscreen, off);
    pc::pokeb(shscreen, off, mask);
}

void paint_helicopters() {
    tryb3(kHelicopterColour);
    for (int i = 0; i < kHelicopterImages; ++i)
        for (int r = 0; r < kHelicopterRows; ++r)
            for (int b = 0; b < kHelicopterBytes; ++b)
                paint_hidden(kHelicopterRow + r, kHelicopterBytes * i + b,
                             htab[(i * kHelicopterRows + r) * kHelicopterBytes + b]);
}

void paint_crate_frame() {
    tryb3(kFrameColour);
    for (int r = 0; r < kFrameRows; ++r)
        for (int b = 0; b < kFigureCellBytes; ++b)
            paint_hidden(kCrateFrameRow + r, b, gtab[r * kFigureCellBytes + b]);
    tryb3(kPanelColour);
    for (int row : {kPanelRow, kPanelRow + 1})
        for (int b = 0; b < kFigureCellBytes; ++b) paint_hidden(row, b, wtab[b]);
}

// Rows 22-281 become the panel row of the frame, four copies to a row, in 20-byte pieces.
void fill_figure_cells() {
    tryb1();
    constexpr int kPieces = (kPeopleRow - kFigureCellRow) * kBytesPerRow / kFigureCellBytes;
    const pc::FarPtr panel{shscreen, hidden_offset(kPanelRow, 0)};
    for (int i = 0; i < kPieces; ++i)
        pc::movsb(pc::FarPtr{shscreen, static_cast<std::uint16_t>(hidden_offset(kFigureCellRow, 0) +
                                                                  kFigureCellBytes * i)},
                  panel, kFigureCellBytes);
}

void paint_people() {
    for (int b = 0; b < kBytesPerRow; b += 4) desen(b, kGroundRow, kGroundColour);
    for (int layer = 0; layer < 3; ++layer) {
        tryb3(kPeopleColours[static_cast<std::size_t>(layer)]);
        for (int r = 0; r < kPeopleRows; ++r)
            for (int b = 0; b < kPeopleRowBytes; ++b)
                paint_hidden(kPeopleRow + r, b,
                             ltab[layer * kPeopleLayer + r * kPeopleRowBytes + b]);
    }
}

}  // namespace

void figurka_wirtualna(int k) {
    if (k < 0 || k >= kMaxFigures) return;
    const std::uint8_t colour = kolor_tab[static_cast<std::uint32_t>(pc::rand()) * 6 / 32768];
    tryb3(colour);
    const int row = kFigureCellRow + kFigureRows * (k / 4);
    const int column = kFigureCellBytes * (k % 4);
    const std::uint8_t* figure = f0tab + kFigureBytes * k;
    for (int r = 0; r < kFigureRows; ++r, figure += kFigureRowBytes) {
        // Copies 0-2: shifted right by 2, 4, 6 pixels across five bytes; copy 3 by 8.
        for (int j = 0; j < 3; ++j) {
            const int s = 2 * (j + 1);
            std::uint8_t* out = rysbufor + kCrateCopyBytes * j;
            out[0] = static_cast<std::uint8_t>(figure[0] >> s);
            for (int i = 1; i < 4; ++i)
                out[i] = static_cast<std::uint8_t>((figure[i - 1] << (8 - s)) | (figure[i] >> s));
            out[4] = static_cast<std::uint8_t>(figure[3] << (8 - s));
        }
        rysbufor[15] = 0;
        for (int i = 0; i < 4; ++i) rysbufor[16 + i] = figure[i];
        for (int b = 0; b < kFigureCellBytes; ++b) paint_hidden(row + r, column + b, rysbufor[b]);
    }
}

void figurka(int k, int x, int y) {
    if (k < 0 || k >= kMaxFigures) return;
    tryb3(1);
    const int column = x >> 2;
    const std::uint8_t* figure = f0tab + kFigureBytes * k;
    for (int r = 0; r < kFigureRows; ++r)
        for (int i = 0; i < kFigureRowBytes; ++i) {
            const auto off = static_cast<std::uint16_t>((y + r) * kBytesPerRow + column + i);
            pc::peekb(svscreen, off);
            pc::pokeb(svscreen, off, figure[kFigureRowBytes * r + i]);
        }
}

void ekran_wirtualny(int set) {
    pliki(set);
    tryb3(kSkyColour);
    for (int i = 0; i < kHiddenBytes; ++i) pc::pokeb(shscreen, static_cast<std::uint16_t>(i), 0xFF);
    paint_helicopters();
    paint_crate_frame();
    fill_figure_cells();
    const int figures = set >= 0 && set < static_cast<int>(kFigureSets.size())
                            ? kFigureSets[static_cast<std::size_t>(set)].figures
                            : 0;
    for (int k = 0; k < figures; ++k) figurka_wirtualna(k);
    paint_people();
}

}  // namespace crates

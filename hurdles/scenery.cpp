// The scenery behind the game: sky, sun, clouds, brick walls and ground, the black and brown
// lines, the ten score windows and both tracks; and the flower bed of the game screen.
#include <cstdint>

#include "common/draw.h"
#include "common/write_modes.h"
#include "hurdles/screen.h"
#include "hurdles/track_geometry.h"
#include "platform/pc.h"

namespace hurdles {

namespace {

constexpr int kBytesPerRow = 80;
constexpr std::uint8_t kSky = 11;
constexpr std::uint8_t kSun = 14;
constexpr std::uint8_t kBrick = 12;
constexpr std::uint8_t kMortar = 15;
constexpr std::uint8_t kLeaf = 2;
constexpr std::uint8_t kFlowerHeart = 5;
constexpr std::uint8_t kEdge = 0;
constexpr std::uint8_t kTrackEdge = 6;

// One word per pixel row, top row first; paint_16x16 puts the high byte in the left screen byte.
// leafr, flower and flowins share this layout.
constexpr std::uint16_t leafl[16] = {0x0001, 0x0001, 0x0079, 0x00FF, 0x007A, 0x0004,
                                     0x0008, 0x00F0, 0x0F00, 0x1000, 0x2000, 0x5E00,
                                     0xFF00, 0x9E00, 0x8000, 0x8000};
constexpr std::uint16_t leafr[16] = {0x8000, 0x8000, 0x9E00, 0xFF00, 0x5E00, 0x2000,
                                     0x1000, 0x0F00, 0x00F0, 0x0008, 0x0004, 0x007A,
                                     0x00FF, 0x0079, 0x0001, 0x0001};
constexpr std::uint16_t flower[16] = {0x0000, 0x03C0, 0x07E0, 0x07E0, 0x1FF8, 0x3FFC,
                                      0x3FFC, 0x3FFC, 0x3FFC, 0x1FF8, 0x0FF0, 0x0FF0,
                                      0x0FF0, 0x0660, 0x0000, 0x0000};
constexpr std::uint16_t flowins[16] = {0x0000, 0x03C0, 0x0420, 0x0420, 0x1C38, 0x23C4,
                                       0x21C4, 0x23C4, 0x2584, 0x1928, 0x0890, 0x0910,
                                       0x0990, 0x0660, 0x0000, 0x0000};
// One byte per pixel row of a brick cell. cegla paints the 1 bits in kBrick and the 0 bits in
// kMortar.
constexpr std::uint8_t ceglatab[8] = {0xF7, 0xF7, 0x00, 0x7F, 0x7F, 0x7F, 0x00, 0xF7};

// column counts bytes of 8 pixels and row counts pixel rows, so row needs 16 bits: values such as
// 464 do not fit in a byte.
struct Leaf {
    std::uint8_t column;
    std::uint16_t row;
    std::uint8_t side;
};
constexpr Leaf kLeaves[] = {
    {10, 464, 0}, {10, 448, 1}, {12, 448, 0}, {8, 432, 1},  {12, 432, 1}, {14, 432, 0},
    {14, 416, 1}, {16, 416, 0}, {12, 400, 1}, {14, 400, 0}, {18, 400, 0}, {16, 384, 0},
    {24, 464, 1}, {26, 464, 0}, {22, 448, 1}, {24, 448, 0}, {22, 432, 0}, {22, 416, 1},
    {28, 448, 0}, {28, 432, 1}, {30, 432, 0}, {30, 416, 1}, {28, 400, 1}, {30, 400, 0},
    {26, 416, 1}, {24, 400, 1}, {22, 384, 1}, {24, 384, 0}, {38, 464, 1}, {36, 448, 1},
    {38, 448, 0}, {40, 432, 0}, {34, 432, 1}, {36, 432, 0}, {34, 416, 0}, {38, 416, 0},
    {34, 400, 1}, {32, 384, 1}, {38, 400, 1}, {40, 400, 0}, {42, 432, 1}, {44, 432, 0},
    {44, 416, 1}, {46, 416, 0}, {46, 400, 1}, {54, 464, 1}, {56, 464, 0}, {52, 448, 1},
    {54, 448, 0}, {50, 432, 1}, {52, 432, 0}, {50, 416, 0}, {54, 416, 0}, {50, 400, 1},
    {52, 400, 0}, {52, 384, 1}, {56, 432, 0}, {58, 448, 0}, {60, 448, 1}, {60, 432, 0},
    {62, 448, 0}, {58, 416, 0}, {58, 400, 1}, {60, 400, 0}, {60, 384, 1}, {68, 464, 1},
    {70, 464, 0}, {66, 448, 1}, {70, 448, 1}, {64, 432, 1}, {66, 432, 0}, {70, 432, 0},
    {62, 416, 1}, {64, 416, 0}, {70, 416, 1}, {64, 400, 1}, {68, 400, 1}, {64, 384, 0},
    {70, 400, 0}, {70, 384, 1}, {8, 416, 0},  {8, 400, 1},
};

// The position is not the bitmap's top left corner: kwiatek moves it 8 rows up and one byte left,
// so {8, 400, 14} covers rows 392 to 407 in columns 7 and 8.
struct Flower {
    std::uint8_t column;
    std::uint16_t row;
    std::uint8_t colour;
};
constexpr Flower kFlowers[] = {
    {8, 400, 14},  {12, 400, 9},  {18, 384, 13}, {20, 400, 9},  {12, 432, 14}, {22, 416, 14},
    {22, 384, 13}, {26, 384, 13}, {26, 448, 9},  {28, 400, 14}, {32, 400, 14}, {32, 384, 9},
    {38, 400, 13}, {42, 400, 13}, {42, 432, 14}, {44, 448, 14}, {44, 416, 9},  {46, 400, 14},
    {50, 400, 14}, {52, 384, 13}, {56, 416, 14}, {58, 400, 9},  {60, 384, 14}, {60, 448, 13},
    {62, 464, 13}, {62, 432, 14}, {64, 448, 14}, {62, 416, 14}, {66, 384, 9},  {68, 432, 13},
    {68, 400, 13}, {70, 384, 14},
};

// Paints the 1 bits of `mask` at (row, column) of the screen, over what is there.
void paint(int row, int column, std::uint8_t mask) {
    // Row 464, column 10 gives 464 * 80 + 10 = 37130; the last byte of row 479 is 38399, so 16
    // bits are enough for the whole screen.
    const auto off = static_cast<std::uint16_t>(row * kBytesPerRow + column);
    // The value read is dropped on purpose: the read loads the VGA latches, which supply the
    // pixels whose mask bit is 0. Without it those pixels would come from whichever byte was read
    // last.
    pc::peekb(svscreen, off);
    pc::pokeb(svscreen, off, mask);
}

// A 2-byte-wide bitmap of 16 rows from (row, column), in the colour of the last tryb3.
void paint_16x16(const std::uint16_t (&bitmap)[16], int row, int column) {
    for (int r = 0; r < 16; ++r) {
        paint(row + r, column, static_cast<std::uint8_t>(bitmap[r] >> 8));
        paint(row + r, column + 1, static_cast<std::uint8_t>(bitmap[r] & 0xFF));
    }
}

void sun() {
    tryb3(kSun);
    line_hor(20, 200, 39);
    line_hor(0, 260, 40);
    line_hor(20, 200, 41);
    line_ver(69, 0, 100);
    line_ver(70, 0, 140);
    line_ver(71, 0, 100);
    constexpr int kRays[][4] = {
        {110, 0, 10, 100}, {30, 0, 120, 90},   {0, 5, 30, 20},  {110, 60, 150, 80},
        {0, 75, 30, 60},   {110, 20, 150, 0},  {50, 0, 55, 10}, {90, 0, 85, 10},
        {45, 90, 55, 70},  {85, 70, 105, 110},
    };
    for (const auto& r : kRays) line(r[0], r[1], r[2], r[3]);
    // Half-widths shrink from 9 to 4 around the centre (70, 40), and -1 fills unused row slots.
    // Rows 39 to 41 are absent because the three horizontal rays above already cover them.
    constexpr struct {
        int x0, x1, rows[6];
    } kDisc[] = {
        {66, 74, {31, 49, -1, -1, -1, -1}}, {64, 76, {32, 48, -1, -1, -1, -1}},
        {63, 77, {33, 47, -1, -1, -1, -1}}, {62, 78, {34, 35, 45, 46, -1, -1}},
        {61, 79, {36, 37, 38, 42, 43, 44}},
    };
    for (const auto& d : kDisc)
        for (int y : d.rows)
            if (y >= 0) line_hor(d.x0, d.x1, y);
}

void clouds() {
    for (int column : {6, 22, 38, 54, 70}) {
        // 32 bits hold the product below: 32767 * 5 is 163835. For r from 0 to 32767 the offset is
        // 0 to 4; r = 20000 gives 100000 / 32768 = 3, so chmura gets 23.
        const std::int32_t r = pc::rand();
        chmura(column, 20 + static_cast<int>(r * 5 / 32768));
    }
}

void bricks() {
    // The ground spans the full width; its last course starts at 472 and ends on row 479, the
    // bottom of the screen.
    for (int row = 360; row <= 472; row += 8)
        for (int column = 0; column <= 79; ++column) cegla(column, row);
    // The side walls are 6 bytes (48 pixels) wide and stop at row 359, where the ground begins.
    for (int row = 80; row <= 352; row += 8) {
        for (int column = 0; column <= 5; ++column) cegla(column, row);
        for (int column = 74; column <= 79; ++column) cegla(column, row);
    }
    // This band fills rows 200 to 239 between the side walls, pixels 48 to 591.
    for (int row = 200; row <= 232; row += 8)
        for (int column = 6; column <= 73; ++column) cegla(column, row);
}

// Has to follow bricks(), because these lines lie partly on brick cells: x = 46 and 47 belong to
// wall column 5, and rows 200, 201, 360 and 361 to the top courses of the band and the ground.
void lines() {
    tryb3(kEdge);
    line_hor(0, 47, 80);
    line_hor(0, 47, 81);
    line_hor(592, 639, 80);
    line_hor(592, 639, 81);
    line_hor(48, 591, 240);
    line_hor(48, 591, 241);
    line_ver(46, 80, 479);
    line_ver(47, 80, 479);
    line_ver(592, 80, 479);
    line_ver(593, 80, 479);

    tryb3(kTrackEdge);
    line_hor(48, 591, 360);
    line_hor(48, 591, 361);
    line_hor(48, 591, 200);
    line_hor(48, 591, 201);
}

}  // namespace

// The two passes use complementary masks, so all 64 pixels of the cell are replaced and nothing
// behind it shows through. The colour left selected is kMortar.
void cegla(int column, int row) {
    tryb3(kBrick);
    for (int r = 0; r < 8; ++r) paint(row + r, column, ceglatab[r]);
    tryb3(kMortar);
    for (int r = 0; r < 8; ++r) paint(row + r, column, static_cast<std::uint8_t>(~ceglatab[r]));
}

// Side 0 takes leafl and any other value leafr. Only the 1 bits are painted, so the background
// stays visible around the leaf.
void listek(int column, int row, int side) {
    tryb3(kLeaf);
    paint_16x16(side != 0 ? leafr : leafl, row, column);
}

// The heart goes on second, over the petals, at the same shifted position. row must be at least 8
// and column at least 1, or the shift leaves the top or left edge of the screen.
void kwiatek(int column, int row, std::uint8_t colour) {
    tryb3(colour);
    paint_16x16(flower, row - 8, column - 1);
    tryb3(kFlowerHeart);
    paint_16x16(flowins, row - 8, column - 1);
}

// The sky fill covers rows 0 to 479 and so must come first. The windows and tracks are copied from
// the hidden page, which screen_virtual must have built before this call.
void ekran_gry() {
    pas(0, 479, kSky, svscreen);
    sun();
    clouds();
    bricks();
    lines();
    for (int i = 0; i < 10; ++i) okienko(i, 0);
    tor(kUpperGround, 0);
    tor(kLowerGround, 0);
}

// Leaves come before flowers so that blossoms cover them where they share a cell, as at column 12,
// row 432. The bed occupies rows 376 to 479, entirely on the ground bricks that ekran_gry has just
// drawn.
void ekran_g() {
    ekran_gry();
    for (const Leaf& l : kLeaves) listek(l.column, l.row, l.side);
    for (const Flower& f : kFlowers) kwiatek(f.column, f.row, f.colour);
}

}  // namespace hurdles

/*
 * Draws the game screen in the four-plane video memory at segment 0xA000 and animates it by
 * copying sprites from hidden rows to visible ones. draw_playfield comes first, since it fills the
 * sheet background on which render_symbols and render_sprites then draw. draw_frame copies the
 * dirty records of objects in step with the beam, and needs a nonzero frame_ms from measure_frame
 * because it divides by it. The CPU drawing uses write mode 0 and one plane at a time, the sprite
 * copies write mode 1 and all planes.
 */
#include "shooter/playfield.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/draw.h"
#include "common/rgb.h"
#include "common/text.h"
#include "common/vga_ports.h"
#include "common/write_modes.h"
#include "common/zegar.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"
#include "shooter/playfield_geometry.h"
#include "shooter/playfield_picture.h"
#include "shooter/sprite_sheet.h"

namespace shooter {

Object objects[kObjectCount] = {};
std::int16_t launcher_index = 6;
std::uint8_t symbols[kSymbolEntries] = {};
std::uint16_t symbol_sprites[kSymbolEntries] = {};
pc::FarPtr bitmaps[kBitmapCount] = {};

std::uint16_t spr_shot = 0;
std::uint16_t spr_launcher = 0;
std::uint16_t spr_good = 0;
std::uint16_t spr_bad = 0;
std::uint16_t spr_mark2 = 0;
std::uint16_t spr_mark3 = 0;
std::uint16_t spr_mark1 = 0;
std::uint16_t spr_mark_empty = 0;
std::uint16_t spr_blank = 0;

std::uint16_t frame_ms = 0;

namespace {

constexpr std::uint16_t kScreen = 0xA000;
constexpr int kRowBytes = 80;

bool in_retrace() {
    return (pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace) != 0;
}

// Where the bytes of each plane start: after the marker found by searching from `from`.
std::span<const std::uint8_t> find_plane(std::span<const std::uint8_t> data, std::size_t from) {
    const auto start = data.begin() + static_cast<std::ptrdiff_t>(std::min(from, data.size()));
    const auto at = std::search(start, data.end(), kPlaneMarker.begin(), kPlaneMarker.end());
    if (at == data.end()) return {};
    const auto first = static_cast<std::size_t>(at - data.begin()) + kPlaneMarker.size();
    if (data.size() - first < kPlaneBytes) return {};
    return data.subspan(first, kPlaneBytes);
}

// Beam position as the percentage of the visible frame since the last retrace (16-bit
// arithmetic, as the counter is reset every frame).
unsigned beam_percent() {
    return static_cast<std::uint16_t>(licznik_ms * 100u) / frame_ms;
}

void wait_beam(unsigned percent) {
    while (beam_percent() < percent) pc::idle();
}

// `rows` rows of `bytes` bytes from `src` to `dst` of the video window, 80 bytes apart,
// through the latches (write mode 1: the written value does not matter).
void latch_copy(std::uint16_t src, std::uint16_t dst, int bytes, int rows) {
    for (int r = 0; r < rows; ++r) {
        // One row: read each source byte (latches), write it to the destination.
        pc::movsb(pc::FarPtr{kScreen, dst}, pc::FarPtr{kScreen, src},
                  static_cast<std::uint16_t>(bytes));
        src = static_cast<std::uint16_t>(src + kRowBytes);
        dst = static_cast<std::uint16_t>(dst + kRowBytes);
    }
}

// Called before the copy, which is still made after active is cleared; a record marked remove
// therefore gets its last sprite onto the screen and is free from then on.
void take_dirty(Object& o) {
    o.dirty = 0;
    if (o.remove == 1) {
        o.active = 0;
        o.remove = 0;
    }
}

// One group of draw_frame: every active, dirty record above row `below` (all when none).
template <typename Copy>
void copy_group(int below, Copy copy) {
    for (Object& o : objects)
        if (o.active && o.dirty && o.y < below) copy(o);
}

}  // namespace

void draw_playfield() {
    std::uint8_t palette[192];
    screen_off(0, 64, palette);
    const std::span<const std::uint8_t> picture = playfield_picture();
    std::size_t from = 0;
    set_write_mode(0);
    for (int k = 0; k < 4; ++k) {
        const auto plane = find_plane(picture, from);
        if (plane.empty())
            throw pc::DataFileError(
                {"the playfield picture built into the program has no plane " + std::to_string(k)});
        // The next search starts behind this plane, so picture bytes that happen to equal the
        // marker are not taken for one.
        from = static_cast<std::size_t>(plane.data() - picture.data()) + kPlaneBytes;
        set_map_mask(static_cast<std::uint8_t>(1u << k));
        for (std::size_t i = 0; i < kPlaneBytes; ++i)
            pc::pokeb(kScreen, static_cast<std::uint16_t>(i), plane[i]);
    }
    // The picture's 38400 bytes end with row 479, so the sheet starts right after it; row 780 ends
    // at offset 62479, still inside the 64 KiB segment.
    block_pelny(0, 480, 79, 780, kPlayAreaColour);
    screen_on(0, 64, palette);
}

// A measured length of 0 would stop the beam arithmetic of draw_frame; it is measured
// again like an implausibly long one.
void measure_frame() {
    do {
        // Waiting out a retrace already under way, then for the next to begin, makes the timing
        // start at a full retrace and not in the middle of one.
        while (in_retrace()) {
        }
        while (!in_retrace()) {
        }
        // While the retrace lasts the counter is held at 0.
        while (in_retrace()) licznik_ms = 0;
        while (!in_retrace()) {
        }
        frame_ms = licznik_ms;
    } while (frame_ms > 50 || frame_ms == 0);
}

void put_bitmap(pc::FarPtr bitmap, std::uint16_t dest) {
    // A bitmap is a width word in bytes, a height word, then four bytes, one per plane, for each
    // screen byte. With w = 6, row 1, column 0, plane 2 is at 4 + 4 * 6 + 2 = 30.
    const int w = pc::peek(bitmap);
    const int h = pc::peek(bitmap + 2);
    set_write_mode(0);
    for (int k = 0; k < 4; ++k) {
        set_map_mask(static_cast<std::uint8_t>(1u << k));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                pc::pokeb(kScreen, static_cast<std::uint16_t>(dest + r * kRowBytes + c),
                          pc::peekb(bitmap + (4 + 4 * (r * w + c) + k)));
    }
}

void render_symbol(int x, int y, std::uint8_t c, int type, std::uint8_t colour1,
                   std::uint8_t colour2) {
    put_bitmap(bitmaps[frame_bitmap(type & 3)], static_cast<std::uint16_t>(y * kRowBytes + x));
    if (c == 0) return;
    const std::uint8_t* glyph = glyph_gry(c);
    if (glyph == nullptr) return;
    const int h = glyph[1];
    const int half = glyph[3] / 2;
    // The glyph starts 23 - half pixels into the 48-pixel frame, split into whole columns and a
    // pixel remainder. For half = 11 that is 12 pixels: column x + 1 and remainder 4.
    const auto dest = static_cast<std::uint16_t>((y + 23 - h / 2) * kRowBytes + x + 2 - half / 8);
    rysuj_znak_2k(glyph, dest, static_cast<std::uint8_t>(7 - half % 8), colour1, colour2);
}

void render_symbols() {
    for (int i = 0; i < kSymbolEntries; ++i) {
        const SymbolSprite f = symbol_sprite(i);
        render_symbol(f.column, f.row, symbols[i], f.type, f.colour, 0);
        symbol_sprites[i] = f.sprite;
    }
}

void render_sprites() {
    for (const FixedSprite& f : kFixedSprites) put_bitmap(bitmaps[f.bitmap], f.offset);
    spr_shot = kSheetShot;
    spr_launcher = kSheetLauncher;
    spr_good = kSheetGood;
    spr_bad = kSheetBad;
    spr_mark2 = kSheetMark2;
    spr_mark3 = kSheetMark3;
    spr_mark1 = kSheetMark1;
    spr_mark_empty = kSheetMarkEmpty;
    spr_blank = kSheetBlank;
}

void draw_frame() {
    set_write_mode(1);
    set_map_mask(0x0F);
    // Each group must end above the beam. A symbol with top row 119 ends at row 171 and one at 249
    // ends at 301, while 40 % and 70 % of 480 rows are 192 and 336.
    wait_beam(40);
    copy_group(120, blit_object);
    wait_beam(70);
    copy_group(250, blit_object);
    while (!in_retrace()) {
    }
    licznik_ms = 0;
    for (int i = 0; i < kObjectCount; ++i) {
        Object& o = objects[i];
        if (!o.active || !o.dirty) continue;
        // blit_object copies 2 or 6 columns, so the 8-column launcher needs its own routine. An
        // index of -1 matches no record.
        if (i == launcher_index)
            blit_launcher(o);
        else
            blit_object(o);
    }
}

void blit_object(Object& o) {
    take_dirty(o);
    if (o.y + o.height < o.clip_top) return;
    const int bytes = o.width == 2 ? 2 : 6;
    std::uint16_t src = o.sprite;
    auto dst = static_cast<std::uint16_t>(o.y * kRowBytes + o.x);
    for (int i = 0; i < o.height; ++i) {
        const int row = o.y + i;
        if (row > o.clip_bottom) break;
        // Source and destination advance on skipped rows too, so clipping keeps the sprite
        // aligned. A negative top row wraps in 16 bits and comes right again: from row -10, column
        // 20, the offset starts at 64756 and is 2100 at row 26.
        if (row >= o.clip_top) latch_copy(src, dst, bytes, 1);
        src = static_cast<std::uint16_t>(src + kRowBytes);
        dst = static_cast<std::uint16_t>(dst + kRowBytes);
    }
}

void blit_launcher(Object& o) {
    take_dirty(o);
    latch_copy(o.sprite, static_cast<std::uint16_t>(o.y * kRowBytes + o.x), 8, o.height);
}

// Sets neither write mode nor map mask, so it relies on the state draw_frame leaves behind. Stage
// 2, place 3 is row 256, column 6, offset 20486.
void draw_marker(int s, int n, int filled) {
    std::uint16_t src = spr_mark_empty;
    if (filled != 0) src = s == 1 ? spr_mark1 : s == 2 ? spr_mark2 : spr_mark3;
    latch_copy(src, static_cast<std::uint16_t>(marker_row(n) * kRowBytes + marker_column(s)), 3,
               15);
}

}  // namespace shooter

// The game screen and everything that moves on it: the built-in playfield picture, the
// sprite sheet in the hidden rows 480-780 of video memory, the object table, and the
// copies from the sheet to the visible picture with the VGA latches, timed against the
// display beam.
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"

namespace shooter {

// One moving thing on the screen (a falling symbol, the launcher, a shot, a letter of the
// congratulations), copied from the sprite sheet whenever it is dirty.
struct Object {
    std::uint8_t symbol;       // character shown
    std::uint8_t active;       // 1 = in use
    std::uint8_t dirty;        // 1 = to be copied at the next frame
    std::int16_t x;            // left edge, byte columns
    std::int16_t y;            // top row; may be above the screen
    std::uint8_t width;        // bytes per row: 6 symbol, 8 launcher, 2 shot
    std::uint8_t height;       // rows: 53 symbol, 18 launcher, 43 shot
    std::uint16_t sprite;      // sheet offset of the sprite's top-left byte
    std::int16_t clip_top;     // first row that may be drawn
    std::int16_t clip_bottom;  // last row that may be drawn
    std::uint8_t falling;      // 1 = falling; 0 = hit, showing a hit sprite
    std::uint8_t countdown;    // frames left before a hit sprite is removed
    std::uint8_t remove;       // 1 = deactivate after the next copy
};

inline constexpr int kObjectCount = 20;
inline constexpr int kFirstSymbol = 0;  // records 0-5: the falling symbols
inline constexpr int kSymbolCount = 6;
inline constexpr int kFirstShot = 7;  // records 7-18: the shots
inline constexpr int kLastShot = 18;

inline constexpr int kSymbolEntries = 30;

extern Object objects[kObjectCount];
extern std::int16_t launcher_index;  // 6 during a game, -1 during the congratulations
extern std::uint8_t symbols[kSymbolEntries];
extern std::uint16_t symbol_sprites[kSymbolEntries];

// The eleven bitmaps of "mapy.bin" (far pointers into the loaded file).
inline constexpr int kBitmapCount = 11;
extern pc::FarPtr bitmaps[kBitmapCount];

// Sheet offsets of the fixed sprites.
extern std::uint16_t spr_shot;
extern std::uint16_t spr_launcher;
extern std::uint16_t spr_good;
extern std::uint16_t spr_bad;
extern std::uint16_t spr_mark2;
extern std::uint16_t spr_mark3;
extern std::uint16_t spr_mark1;
extern std::uint16_t spr_mark_empty;
extern std::uint16_t spr_blank;

// Length in milliseconds of the visible part of a display frame.
extern std::uint16_t frame_ms;

// Fades out, copies the picture plane by plane, fills the sheet background, fades in.
void draw_playfield();
// Measures frame_ms (the timer service must count milliseconds).
void measure_frame();
// Writes a "mapy.bin" bitmap plane by plane at `dest` of segment 0xA000.
void put_bitmap(pc::FarPtr bitmap, std::uint16_t dest);
// A symbol sprite in the sheet: frame `type` (1-3) at byte column x, row y, and the glyph
// of `c` (none for 0) centred on it.
void render_symbol(int x, int y, std::uint8_t c, int type, std::uint8_t colour1,
                   std::uint8_t colour2);
void render_symbols();
void render_sprites();
// Copies every dirty object, each after the beam has passed its rows.
void draw_frame();
void blit_object(Object& o);
void blit_launcher(Object& o);
// One progress mark (filled 1) or empty place (filled 0) of stage s (1-3), place n (1-8).
void draw_marker(int s, int n, int filled);

}  // namespace shooter

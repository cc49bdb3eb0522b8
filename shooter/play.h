// One game: three stages, one per target symbol, one step per display frame. This module
// moves the objects of the playfield and keeps the score; playfield.h draws them.
#pragma once

#include <cstdint>

namespace shooter {

// Set from tempo_key at the start of every game.
extern std::uint16_t shot_speed;   // rows up per frame
extern std::uint16_t fall_speed;   // rows down per frame
extern std::uint16_t fire_reload;  // frames before Space is looked at again

extern std::uint16_t stage;      // 1-3
extern std::uint16_t hits;       // 0-8, in the current stage
extern std::uint16_t fire_wait;  // frames left before Space counts again
extern std::int16_t spawn_y;     // top row of the symbol placed last, moving with them
extern std::uint8_t quit;        // Esc was seen

// random(n): the next number of the run-time generator scaled to 0 ... n - 1.
int random(int n);

struct Tempo {
    std::uint16_t shot_speed, fall_speed, fire_reload;
};
// The speeds of a tempo key "1", "2" or "3".
Tempo tempo_of(std::uint16_t key);

// 1 when all three stages were won, 0 when Esc ended the game.
int play_game();
void fill_symbols(std::uint8_t t0, std::uint8_t t1, std::uint8_t t2, std::uint8_t t3,
                  std::uint8_t t4, std::uint8_t t5);
void reset_objects();
void respawn_symbol(int i);
void update_frame();
// Scores a shot symbol: 1 when it is a target of the current stage.
int judge_hit(std::uint8_t ch);
// Scores a symbol that fell out unshot (only at the hard level).
void judge_escape(std::uint8_t ch);

}  // namespace shooter

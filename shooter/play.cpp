/*
 * Runs a three-stage shooting game in steps of one display frame. play_game renders the symbols
 * and sprites, fills the object table, sets the speeds, then alternates draw_frame with
 * update_frame until the stage has its eight hits or Esc is seen. update_frame moves the shots,
 * then the symbols, which are tested against those shots, then the launcher, and lastly fires.
 * These steps only change records in objects and set dirty; draw_frame does the copying and frees
 * records marked remove.
 */
#include "shooter/play.h"

#include "common/text.h"
#include "platform/pc.h"
#include "shooter/keyboard.h"
#include "shooter/options_dialog.h"
#include "shooter/playfield.h"
#include "shooter/playfield_geometry.h"
#include "shooter/polish_letters.h"
#include "shooter/sound_engine.h"

namespace shooter {

std::uint16_t shot_speed = 0;
std::uint16_t fall_speed = 0;
std::uint16_t fire_reload = 0;
std::uint16_t stage = 0;
std::uint16_t hits = 0;
std::uint16_t fire_wait = 0;
std::int16_t spawn_y = 0;
std::uint8_t quit = 0;

namespace {

// Letter distractors: the Latin letters without Q, V and X, then the Polish ones
// (Mazovia): ą Ą Ę ę ł Ć ć Ś Ł ś Ź Ż ó Ó ń Ń ź ż.
constexpr std::uint8_t kAlphabet[64] = {
    'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H',  'I',  'J',  'K',  'L',  'M',  'N',  'O',  'P',
    'R',  'S',  'T',  'U',  'W',  'Y',  'Z',  'a',  'b',  'c',  'd',  'e',  'f',  'g',  'h',  'i',
    'j',  'k',  'l',  'm',  'n',  'o',  'p',  'r',  's',  't',  'u',  'w',  'y',  'z',  0x86, 0x8F,
    0x90, 0x91, 0x92, 0x95, 0x8D, 0x98, 0x9C, 0x9E, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};

constexpr std::uint8_t kHitFrames = 14;
constexpr int kStageHits = 8;

// The text of the target box: the target and its small form (digits: and a space).
void target_text(int s, char text[3]) {
    const std::uint16_t t = targets[s - 1];
    text[0] = static_cast<char>(t);
    text[1] = static_cast<char>(letters_mode ? lower_pl(t) : ' ');
    text[2] = '\0';
}

void write_target(int s, std::uint8_t colour1, std::uint8_t colour2) {
    char text[3];
    target_text(s, text);
    pisz_2k_gry(letters_mode ? 25 : 50, 437, text, 7, colour1, colour2);
}

// Stage 2 gives first = 2, so entries 2 and 3: the target and its small form. Characters are
// compared, not indexes, so in digit mode a random filler equal to the target digit counts too.
bool is_stage_target(std::uint8_t ch) {
    const int first = 2 * (stage - 1);
    return stage >= 1 && stage <= 3 && (ch == symbols[first] || ch == symbols[first + 1]);
}

void speaker_off() {
    pc::outportb(0x61, pc::inportb(0x61) & 0xFC);
}

void move_shots() {
    for (int j = kFirstShot; j <= kLastShot; ++j) {
        Object& s = objects[j];
        if (!s.active) continue;
        s.y = static_cast<std::int16_t>(s.y - shot_speed);
        // A shot is 43 rows high, so at row -42 its last row is 0, above the play area; it can be
        // dropped without an erasing copy.
        if (shot_gone(s.y))
            s.active = 0;
        else
            s.dirty = 1;
    }
}

// A falling symbol and the shots that meet it.
void collide(Object& o) {
    for (int j = kFirstShot; j <= kLastShot; ++j) {
        Object& s = objects[j];
        if (!s.active || !shot_meets_symbol(s.x, s.y, o.x, o.y, o.width)) continue;
        o.falling = 0;
        o.sprite = judge_hit(o.symbol) ? spr_good : spr_bad;
        o.height = 53;
        o.countdown = kHitFrames;
        // The shot is already dirty, as move_shots ran earlier in this frame, so the next
        // draw_frame copies the blank sprite over it and then frees the record.
        s.sprite = spr_blank;
        s.remove = 1;
    }
}

void move_symbols() {
    for (int i = kFirstSymbol; i < kFirstSymbol + kSymbolCount; ++i) {
        Object& o = objects[i];
        if (!o.active) {
            respawn_symbol(i);
            continue;
        }
        o.dirty = 1;
        if (o.falling) {
            o.y = static_cast<std::int16_t>(o.y + fall_speed);
            if (fallen_out(o.y, fall_speed)) {
                judge_escape(o.symbol);
                respawn_symbol(i);
                continue;
            }
            if (!within_shot_window(o.y)) continue;
            collide(o);
        } else {
            // Starting from 14, the hit sprite is drawn in 14 frames; then the blank one is copied
            // once and draw_frame frees the record, so the count does not pass below 0.
            o.countdown = static_cast<std::uint8_t>(o.countdown - 1);
            if (o.countdown == 0) {
                o.sprite = spr_blank;
                o.remove = 1;
            }
        }
    }
}

void move_launcher() {
    Object& l = objects[launcher_index];
    if (key_left && l.x > kLauncherMinColumn) {
        --l.x;
        l.dirty = 1;
    }
    if (key_right && l.x < kLauncherMaxColumn) {
        ++l.x;
        l.dirty = 1;
    }
}

void fire() {
    // The key is looked at only once the wait is back at 0, so holding Space with a reload of 18
    // gives a shot every 19 frames.
    if (fire_wait > 0) {
        --fire_wait;
        return;
    }
    if (!key_space) return;
    fire_wait = fire_reload;
    for (int j = kFirstShot; j <= kLastShot; ++j) {
        Object& s = objects[j];
        if (s.active) continue;
        s.x = static_cast<std::int16_t>(shot_column(objects[launcher_index].x));
        s.y = kShotRow;
        s.active = 1;
        s.dirty = 1;
        s.width = 2;
        s.height = 43;
        s.sprite = spr_shot;
        return;
    }
}

}  // namespace

int random(int n) {
    // The product is taken in 32 bits before dividing: with n = 10, a generator value of 16384
    // gives 163840 / 32768 = 5.
    return static_cast<int>(static_cast<std::uint32_t>(pc::rand()) * static_cast<std::uint32_t>(n) /
                            32768u);
}

Tempo tempo_of(std::uint16_t key) {
    switch (key) {
        case '1':
            return {3, 1, 30};
        case '2':
            return {3, 2, 30};
        default:
            return {4, 5, 18};
    }
}

int play_game() {
    launcher_index = 6;
    // Order matters: render_symbols draws the characters chosen here, and reset_objects reads
    // symbol_sprites and spr_launcher, which the two render calls fill in.
    fill_symbols(
        static_cast<std::uint8_t>(targets[0]), static_cast<std::uint8_t>(lower_pl(targets[0])),
        static_cast<std::uint8_t>(targets[1]), static_cast<std::uint8_t>(lower_pl(targets[1])),
        static_cast<std::uint8_t>(targets[2]), static_cast<std::uint8_t>(lower_pl(targets[2])));
    render_symbols();
    render_sprites();
    reset_objects();
    const Tempo t = tempo_of(tempo_key);
    shot_speed = t.shot_speed;
    fall_speed = t.fall_speed;
    fire_reload = t.fire_reload;
    install_keys();
    quit = 0;
    for (int s = 1; s <= 3 && quit == 0; ++s) {
        stage = static_cast<std::uint16_t>(s);
        if (stage > 1) write_target(stage - 1, kTargetBoxColour, kTargetBoxColour);
        write_target(stage, kStageColours[static_cast<std::size_t>(stage - 1)], 0);
        hits = 0;
        do {
            draw_frame();
            update_frame();
            // Esc seen in the same frame as the eighth hit still counts as quitting, and the
            // result is then 0.
            quit = static_cast<std::uint8_t>(quit | key_esc);
        } while (quit == 0 && hits < kStageHits);
        speaker_off();
    }
    draw_frame();
    for (int i = kFirstSymbol; i < kFirstSymbol + kSymbolCount; ++i)
        if (objects[i].active == 1) objects[i].dirty = 1;
    draw_frame();
    restore_keys();
    return quit == 0 ? 1 : 0;
}

void fill_symbols(std::uint8_t t0, std::uint8_t t1, std::uint8_t t2, std::uint8_t t3,
                  std::uint8_t t4, std::uint8_t t5) {
    const std::uint8_t t[6] = {t0, t1, t2, t3, t4, t5};
    for (int i = 0; i < 6; ++i) symbols[i] = t[i];
    // A letter already in the table is replaced by the next free one in kAlphabet, wrapping at 64;
    // at most 29 are taken, so the search ends. Digits may repeat.
    for (int i = 6; i < kSymbolEntries; ++i) {
        if (letters_mode) {
            int d = random(64);
            for (;;) {
                bool taken = false;
                for (int k = 0; k < i; ++k) taken |= symbols[k] == kAlphabet[d];
                if (!taken) break;
                d = (d + 1) % 64;
            }
            symbols[i] = kAlphabet[d];
        } else {
            symbols[i] = static_cast<std::uint8_t>('0' + random(10));
        }
    }
}

void reset_objects() {
    spawn_y = 0;
    for (Object& o : objects) {
        o.active = o.dirty = o.countdown = o.remove = 0;
        o.clip_top = kPlayAreaTop;
        o.clip_bottom = kPlayAreaBottom;
    }
    Object& l = objects[launcher_index];
    l.active = l.dirty = 1;
    l.x = kLauncherStartColumn;
    l.y = kLauncherRow;
    l.width = 8;
    l.height = 18;
    l.sprite = spr_launcher;
    l.clip_top = 100;
    l.clip_bottom = 500;
    for (int i = kFirstSymbol; i < kFirstSymbol + kSymbolCount; ++i) respawn_symbol(i);
}

void respawn_symbol(int i) {
    Object& o = objects[i];
    o.active = o.dirty = 1;
    o.x = static_cast<std::int16_t>(random(55) + 17);
    // A new symbol goes 100 to 149 rows above the last one placed: spawn_y -300 and a random 20
    // give -420. The upper limit of -50 keeps all 53 rows above the play area at first.
    int y = spawn_y - (random(50) + 100);
    if (y < -950) y = -950;
    if (y > -50) y = -50;
    spawn_y = static_cast<std::int16_t>(y);
    o.y = spawn_y;
    o.width = 6;
    o.height = 53;
    // Below the threshold the draw is among the six target entries, otherwise among all 30. In
    // letter mode the current stage's pair thus comes up about 25 % of the time at 70 and 17 % at
    // 40.
    int threshold = 40;
    if (letters_mode) threshold = tempo_key == '3' ? 40 : tempo_key == '2' ? 55 : 70;
    const int r = random(100);
    const int d = r < threshold ? random(6) : random(30);
    o.symbol = symbols[d];
    o.sprite = symbol_sprites[d];
    o.falling = 1;
}

void update_frame() {
    // spawn_y has to move with the symbols, before any of them respawns, or new ones would be
    // placed by an outdated row.
    spawn_y = static_cast<std::int16_t>(spawn_y + fall_speed);
    if (key_enter == 1) {
        restore_keys();
        read_key();
        install_keys();
    }
    move_shots();
    move_symbols();
    move_launcher();
    fire();
}

int judge_hit(std::uint8_t ch) {
    const bool good = is_stage_target(ch);
    if (good) {
        sound_hit();
        ++hits;
        draw_marker(stage, hits, 1);
    } else {
        sound_miss();
        // A miss empties the current place before counting down, while a hit counts first and then
        // fills. From hits = 3, a hit fills place 4; a miss clears place 3 and leaves 2.
        if (hits > 0) {
            draw_marker(stage, hits, 0);
            --hits;
        }
    }
    return good ? 1 : 0;
}

void judge_escape(std::uint8_t ch) {
    if (hard == 1 && is_stage_target(ch) && hits > 0) {
        draw_marker(stage, hits, 0);
        --hits;
    }
}

}  // namespace shooter

// PLAYFM: the event-list player of the ".not" tunes. A tune is read into memory and
// advanced by one tick every few display frames from inside wait_vga, the frame clock
// that all animation of hurdles uses.
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"

namespace hurdles {

inline constexpr int kMaxEvents = 1600;
inline constexpr int kEventSize = 7;
inline constexpr int kMaxBar = 99;
inline constexpr int kLineSize = 13;
inline constexpr int kInstrumentBytes = 768;  // 48 records of 16 bytes
inline constexpr int kPrograms = 48;
inline constexpr int kTopVelocity = 127;
inline constexpr char kTopOctave = '8';

// The data files of the player and what the messages call them.
inline constexpr const char* kInstrumentFile = "INS.INS";
inline constexpr const char* kInstrumentWhat = "the instrument bank (48 records of 16 bytes)";
inline constexpr const char* kRewardTune = "yellowrt.not";
inline constexpr const char* kTuneWhat = "the tune";

extern pc::FarPtr melodia;  // the event store, kMaxEvents x kEventSize bytes
extern std::int16_t nrl;    // events stored
extern char linia[kLineSize];
extern char spom[5];              // scratch text for the number conversion
extern std::uint16_t takty[100];  // tick at which bar b begins
extern std::uint16_t taktt[100];  // index of the first event of bar b
extern std::uint8_t instrumenty[kInstrumentBytes];
extern std::uint8_t knuty[16];  // note sounding on each channel (0 = none)
extern std::uint8_t ksily[16];  // its velocity

// Player state, exposed for the tests (all zero at program start but the tick length).
struct PlayerState {
    std::uint16_t frame_counter = 0;
    std::uint16_t tick_length = 2;
    std::uint16_t current_tick = 0;
    std::uint16_t event_index = 0;
    std::uint16_t playing = 0;
    std::uint16_t fm = 0;
    std::uint16_t loop_counter = 0;
};
extern PlayerState player;

// 1 when the synthesiser was started (a card is present), else 0. Loads "INS.INS"; a
// missing or short bank stops the program (pc::DataFileError).
int fm_init();
// Resets the synthesiser and frees the event store; afterwards the player is off.
void fm_close();
// Reads the tune `name` and starts it. A tune the player does not provide for stops the
// program with a message naming the file and the first line that is wrong and why
// (pc::DataFileError), and nothing plays: a missing file, no E line, a line of other than
// 11 characters or one not ended by CR LF (the E line needs no line end), more than 1 600
// events, a value outside its range (a tick below 0; a note letter not one of c C d D e f
// F g G a A b, an octave not 0-8, a velocity not 0-127, a program not 0-47, a loop digit
// not 0-9 or loop value not 0-255, a bar or jump target not 0-99, an S modulus not 1-9,
// a channel or remainder not a hexadecimal digit, a tick length under 1) and a jump to a
// bar the tune does not mark. Columns are counted from 1, as an editor counts them.
void init_playing(const char* name);
// Stops the tune: a note-off for every channel still holding a note, then every voice off.
void stop_playing();
// One display frame: returns at the start of the next vertical retrace, ticking the tune.
void wait_vga();
// One tick of the tune: the events of the current tick, in their order, up to the last
// one stored (an S event that jumps ends the tick without advancing it).
void play();
// Stores the event of one 13-byte line; the bar start for the next line, or -1 after E.
int do_linia(int bar_start, const char* line);
int mnuta(char letter, char octave);
int ahextoi(char c);

}  // namespace hurdles

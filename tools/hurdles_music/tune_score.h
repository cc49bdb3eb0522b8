// The tune "yellowrt.not" from its text source: voices on MIDI channels, bars of notes
// with durations, and the loop counter and jumps that give the tune its repeats.
//
//   tick_frames 2          display frames per tick (the T line)
//   unit_ticks 6           ticks of one duration unit
//   bar_units 8            units in a bar
//   gate_ticks 1           a note ends this many ticks (at least 1) before its written end
//   voice melody channel 0 program 8 velocity 118
//   voice chords channels 3 4 5 program 2 velocity 64    (one note of a chord each)
//   bar 0                  bars numbered 0, 1, 2, ... (at most 99), each bar_units long
//     counter = 0          at the bar's first tick: the loop counter := 0
//     melody e5:2 g5:2 c6:3 g5:1 | r:8       note:units, r:units, [g4 c5 e5]:units
//     counter += 1         at the bar's last tick, in the order written:
//     jump 9 if counter % 2 == 0             go to bar 9 when the condition holds
//     jump 1                                 go to bar 1
//
// Notes are a letter a-g, '#' for the sharp, and the octave digit of the .not file (c5 is
// note 60, middle C). A voice without a line in a bar rests; a voice's line fills its bar.
// Every note ends inside its bar, so that a jump at the bar's last tick leaves nothing
// sounding.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hurdles_music {

// One event of a bar, as the .not record's columns give it.
struct TuneEvent {
    int tick = 0;  // from the start of the bar
    char kind = ' ';
    char col5 = ' ';
    char col6 = ' ';
    char col7 = ' ';
    int value = 0;
};

struct TuneBar {
    int number = 0;
    int start_tick = 0;
    std::vector<TuneEvent> events;  // in the order they are played
};

struct Tune {
    int tick_frames = 2;
    int bar_ticks = 0;
    std::vector<TuneBar> bars;
    int event_count() const;
};

Tune read_tune(const std::filesystem::path& path);

}  // namespace hurdles_music

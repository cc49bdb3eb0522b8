/*
 * Writes a tune as fixed-width text, passing every line through record so that all have the same
 * length.
 */
#include "tools/hurdles_music/not_file.h"

#include <cstdio>
#include <stdexcept>

namespace hurdles_music {

namespace {

// The range check keeps the columns fixed, since printf widths are only minimums: 1000 in the last
// field would make the record 14 bytes. Bar 3 at tick 12 gives "  12x     3" before CR and LF.
std::string record(int number, char kind, char col5, char col6, char col7, int value) {
    if (number < 0 || number > 9999 || value < 0 || value > 999)
        throw std::logic_error("a .not record holds numbers 0-9999 and 0-999");
    char line[16];
    std::snprintf(line, sizeof line, "%4d%c%c%c%c%3d\r\n", number, kind, col5, col6, col7, value);
    return line;
}

}  // namespace

std::string not_file(const Tune& tune) {
    if (tune.event_count() > kMaxEvents)
        throw std::runtime_error("the tune has " + std::to_string(tune.event_count()) +
                                 " events, the player stores at most 1 600");
    std::string text = record(0, 'T', ' ', ' ', ' ', tune.tick_frames);
    for (const TuneBar& bar : tune.bars) {
        text += record(bar.start_tick, 'x', ' ', ' ', ' ', bar.number);
        for (const TuneEvent& e : bar.events)
            text += record(e.tick, e.kind, e.col5, e.col6, e.col7, e.value);
    }
    text += record(0, 'E', ' ', ' ', ' ', 0);
    return text;
}

}  // namespace hurdles_music

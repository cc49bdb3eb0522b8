// Fuzz target "hurdles_tune": one ".not" tune read by init_playing of hurdles and played.
// The loader must accept exactly the tunes an independent model of the format accepts
// (lines of 11 characters ended by CR LF up to an E line, which may end the file without
// its line end; at most 1 600 events at ticks of 0 or more; notes of a letter c C d D e f
// F g G a A b, an octave 0-8 and a velocity 0-127; programs 0-47; loop digits 0-9 with
// values 0-255; bars 0-99 starting at a tick of 0 or more; S lines with a modulus digit
// 1-9, a hexadecimal remainder and a marked bar 0-99; channels one hexadecimal digit;
// tick lengths of one frame or more), store the model's events and bar tables, and stop
// on the others with a message naming the file and a line.
// An accepted tune is then played for a few hundred ticks: the event index never passes
// the events stored, every call reaches a channel 0-15, and stop_playing sends a note-off
// for exactly the channels still holding a note, with the velocity each was started with.
//
// The FM library's calls are recorded here instead of driving the chip (the driver has
// its own target, hurdles_ins), so that a tune of 1 600 notes costs little.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "hurdles/fm_driver.h"
#include "hurdles/playfm.h"
#include "platform/pc.h"

namespace {

struct DriverCall {
    char what;  // 'n' note-on, 'f' note-off, 'p' program change, 'm' music off
    int channel, note, value;
};
std::vector<DriverCall> driver_calls;

}  // namespace

namespace hurdles {

std::uint16_t ct_io_addx = 0;
std::uint16_t ct_int_num = 0;
std::uint16_t wCardID = 0;
void sbfd_init() {}
void sbfd_instrument(std::span<const std::uint8_t>) {}
void sbfd_program_change(std::uint8_t channel, std::uint8_t program) {
    driver_calls.push_back({'p', channel, 0, program});
}
void sbfd_note_on(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
    driver_calls.push_back({'n', channel, note, velocity});
}
void sbfd_note_off(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
    driver_calls.push_back({'f', channel, note, velocity});
}
void sbfd_music_off() {
    driver_calls.push_back({'m', 0, 0, 0});
}
void sbfd_off_music() {
    sbfd_music_off();
}
void sbfd_reset() {}

}  // namespace hurdles

namespace {

constexpr int kPlayTicks = 400;

struct ModelEvent {
    std::uint16_t tick;
    std::uint8_t kind, byte3, byte4;
    std::uint16_t value;
};

struct Model {
    bool ok = false;
    std::vector<ModelEvent> events;
    std::array<int, 100> bar_tick{};  // -1: not marked by this tune
    std::array<int, 100> bar_event{};
    int tick_length = -1;  // -1: no T line
};

// atol over the characters [from, from + count) of the record, in 16 bits.
int atol_of(const char* r, int from, int count) {
    std::string s(r + from, r + from + count);
    std::size_t i = 0;
    while (i < s.size() && std::strchr(" \t\n\v\f\r", s[i]) && s[i] != '\0') ++i;
    bool minus = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
    long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    return static_cast<std::int16_t>(minus ? -v : v);
}

bool hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

int semitone(char letter) {
    const char* letters = "cCdDefFgGaAb";
    const char* at = std::strchr(letters, letter);
    return at && letter != '\0' ? static_cast<int>(at - letters) : -1;
}

Model model(const std::uint8_t* data, std::size_t size) {
    Model m;
    m.bar_tick.fill(-1);
    std::array<bool, 100> jumped_to{};
    int bar_start = 0;
    for (std::size_t at = 0;; at += 13) {
        if (at >= size) return m;  // no E line
        const std::size_t left = std::min<std::size_t>(size - at, 13);
        for (std::size_t i = 0; i < std::min<std::size_t>(left, 11); ++i)
            if (data[at + i] == '\r' || data[at + i] == '\n') return m;  // a short line
        if (left < 11) return m;  // a line cut short by the end of the file
        char r[12] = {};
        std::memcpy(r, data + at, 11);
        const char kind = r[4];
        if (kind == 'E') break;  // its line end is not needed
        if (left < 13 || data[at + 11] != '\r' || data[at + 12] != '\n') return m;
        const int offset = atol_of(r, 0, 4);
        const int value = atol_of(r, 8, 3);
        const bool event = kind == '+' || kind == '-' || kind == 'I' || kind == 'L' || kind == 'S';
        if (event && m.events.size() == 1600) return m;
        if (event && offset < 0) return m;
        if ((kind == '+' || kind == '-') &&
            (semitone(r[5]) < 0 || r[6] < '0' || r[6] > '8' || value < 0 || value > 127))
            return m;
        if ((kind == '+' || kind == '-' || kind == 'I') && !hex(r[7])) return m;
        if (kind == 'I' && (value < 0 || value > 47)) return m;
        if (kind == 'L' && (r[5] < '0' || r[5] > '9' || value < 0 || value > 255)) return m;
        if (kind == 'S' && (r[6] < '1' || r[6] > '9' || !hex(r[7]) || value < 0 || value > 99))
            return m;
        if (kind == 'x' && (value < 0 || value > 99 || offset < 0)) return m;
        if (kind == 'T' && value < 1) return m;
        if (kind == 'x') {
            m.bar_tick[static_cast<std::size_t>(value)] = offset;
            m.bar_event[static_cast<std::size_t>(value)] = static_cast<int>(m.events.size());
            bar_start = offset;
            continue;
        }
        if (kind == 'T') m.tick_length = value;
        if (!event) continue;
        ModelEvent e{static_cast<std::uint16_t>(bar_start + offset),
                     static_cast<std::uint8_t>(kind), 0, 0, static_cast<std::uint16_t>(value)};
        const auto channel = static_cast<std::uint8_t>(r[7] <= '9' ? r[7] - '0' : r[7] - 'A' + 10);
        if (kind == '+' || kind == '-') {
            e.byte3 = static_cast<std::uint8_t>(12 * (r[6] - '0') + semitone(r[5]));
            e.byte4 = channel;
        } else if (kind == 'I') {
            e.byte4 = channel;
        } else if (kind == 'L') {
            e.byte3 = static_cast<std::uint8_t>(r[5] - '0');
        } else {
            e.byte3 = static_cast<std::uint8_t>(r[6] - '0');
            e.byte4 = channel;
            jumped_to[static_cast<std::size_t>(value)] = true;
        }
        m.events.push_back(e);
    }
    for (std::size_t b = 0; b < 100; ++b)
        if (jumped_to[b] && m.bar_tick[b] < 0) return m;
    m.ok = true;
    return m;
}

void reset_player() {
    hurdles::player = hurdles::PlayerState{};
    hurdles::nrl = 0;
    for (auto& t : hurdles::takty) t = 0;
    for (auto& t : hurdles::taktt) t = 0;
    for (auto& k : hurdles::knuty) k = 0;
    for (auto& k : hurdles::ksily) k = 0;
    driver_calls.clear();
}

void check_stored(const Model& want) {
    FUZZ_CHECK(hurdles::nrl == static_cast<int>(want.events.size()));
    for (int i = 0; i < hurdles::nrl; ++i) {
        const pc::FarPtr e = hurdles::melodia + i * hurdles::kEventSize;
        const ModelEvent& w = want.events[static_cast<std::size_t>(i)];
        FUZZ_CHECK(pc::peek(e) == w.tick);
        FUZZ_CHECK(pc::peekb(e + 2) == w.kind);
        FUZZ_CHECK(pc::peekb(e + 3) == w.byte3);
        FUZZ_CHECK(pc::peekb(e + 4) == w.byte4);
        FUZZ_CHECK(pc::peek(e + 5) == w.value);
    }
    for (std::size_t b = 0; b < 100; ++b) {
        if (want.bar_tick[b] < 0) continue;
        FUZZ_CHECK(hurdles::takty[b] == static_cast<std::uint16_t>(want.bar_tick[b]));
        FUZZ_CHECK(hurdles::taktt[b] == want.bar_event[b]);
    }
    FUZZ_CHECK(hurdles::player.tick_length == (want.tick_length < 0 ? 2 : want.tick_length));
}

void check_playing() {
    std::array<int, 16> note{};
    std::array<int, 16> velocity{};
    for (int t = 0; t < kPlayTicks; ++t) {
        const std::size_t before = driver_calls.size();
        hurdles::play();
        FUZZ_CHECK(hurdles::player.event_index <= hurdles::nrl);
        for (std::size_t i = before; i < driver_calls.size(); ++i) {
            const DriverCall& c = driver_calls[i];
            FUZZ_CHECK(c.channel >= 0 && c.channel < 16);
            if (c.what == 'n') {
                note[static_cast<std::size_t>(c.channel)] = c.note;
                velocity[static_cast<std::size_t>(c.channel)] = c.value;
            } else if (c.what == 'f') {
                note[static_cast<std::size_t>(c.channel)] = 0;
                velocity[static_cast<std::size_t>(c.channel)] = 0;
            }
        }
    }
    driver_calls.clear();
    hurdles::stop_playing();
    std::size_t i = 0;
    for (int ch = 0; ch < 16; ++ch) {
        // Note 0 counts as none: it gets no note-off of its own (music-off ends it).
        FUZZ_CHECK(hurdles::knuty[ch] == 0);
        if (note[static_cast<std::size_t>(ch)] == 0) continue;
        FUZZ_CHECK(hurdles::ksily[ch] == 0);
        FUZZ_CHECK(i < driver_calls.size());
        const DriverCall& c = driver_calls[i++];
        FUZZ_CHECK(c.what == 'f' && c.channel == ch &&
                   c.note == note[static_cast<std::size_t>(ch)] &&
                   c.value == velocity[static_cast<std::size_t>(ch)]);
    }
    FUZZ_CHECK(i + 1 == driver_calls.size() && driver_calls[i].what == 'm');
    FUZZ_CHECK(hurdles::player.playing == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::fuzz::write_file("tune.not", {data, size});
    pc::fuzz::FreshMachine machine;
    reset_player();
    hurdles::player.fm = 1;  // as fm_init leaves it with a card
    hurdles::melodia = pc::farmalloc(hurdles::kMaxEvents * hurdles::kEventSize);
    FUZZ_CHECK(!hurdles::melodia.is_null());

    const Model want = model(data, size);
    bool accepted = true;
    try {
        hurdles::init_playing("tune.not");
    } catch (const pc::DataFileError& e) {
        accepted = false;
        const std::string what = e.what();
        FUZZ_CHECK(what.find("\"tune.not\", the tune: ") == 0);
        FUZZ_CHECK(what.find("line") != std::string::npos);
        FUZZ_CHECK(e.problems.size() == 1);
        FUZZ_CHECK(hurdles::player.playing == 0);
    }
    FUZZ_CHECK(accepted == want.ok);
    if (accepted) {
        FUZZ_CHECK(hurdles::player.playing == 1 && hurdles::player.event_index == 0 &&
                   hurdles::player.current_tick == 0);
        check_stored(want);
        check_playing();
    }
    pc::farfree(hurdles::melodia);
    hurdles::melodia = {};
    hurdles::player.fm = 0;
    return 0;
}

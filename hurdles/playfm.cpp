// PLAYFM: the event-list player of the ".not" tunes on the FM synthesiser.
#include "hurdles/playfm.h"

#include <array>
#include <string>

#include "common/data_files.h"
#include "common/vga_ports.h"
#include "hurdles/fm_driver.h"
#include "hurdles/sblaster.h"
#include "hurdles/soundm.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace hurdles {

pc::FarPtr melodia;
std::int16_t nrl = 0;
char linia[kLineSize] = {};
char spom[5] = {};
std::uint16_t takty[100] = {};
std::uint16_t taktt[100] = {};
std::uint8_t instrumenty[kInstrumentBytes] = {};
std::uint8_t knuty[16] = {};
std::uint8_t ksily[16] = {};
PlayerState player;

namespace {

constexpr const char* kInstrumentFile = "INS.INS";
constexpr std::uint32_t kStoreBytes = kMaxEvents * kEventSize;
constexpr int kBarCount = kMaxBar + 1;
constexpr int kColumns = 11;  // the characters of a record before its CR LF

// Columns of a record.
constexpr int kOffsetColumn = 0;  // 4 characters
constexpr int kKindColumn = 4;
constexpr int kLetterColumn = 5;
constexpr int kOctaveColumn = 6;
constexpr int kChannelColumn = 7;
constexpr int kValueColumn = 8;  // 3 characters

// Offsets in an event record.
constexpr int kEventTick = 0;
constexpr int kEventKind = 2;
constexpr int kEventNote = 3;
constexpr int kEventChannel = 4;
constexpr int kEventValue = 5;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number of `count` characters of `line` from `column`, converted as atol does
// (leading blanks, an optional sign, digits up to the first other character), in 16 bits.
int number(const char* line, int column, int count) {
    for (int i = 0; i < count; ++i) spom[i] = line[column + i];
    spom[count] = '\0';
    const char* s = spom;
    while (is_space(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    long value = 0;
    while (*s >= '0' && *s <= '9') value = value * 10 + (*s++ - '0');
    return static_cast<std::int16_t>(negative ? -value : value);
}

int offset_of(const char* line) {
    return number(line, kOffsetColumn, 4);
}
int value_of(const char* line) {
    return number(line, kValueColumn, 3);
}

bool stores_event(char kind) {
    return kind == '+' || kind == '-' || kind == 'I' || kind == 'L' || kind == 'S';
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

pc::FarPtr event_at(int index) {
    return melodia + index * kEventSize;
}

void store_event(int bar_start, const char* line, std::uint8_t byte3, std::uint8_t byte4) {
    if (nrl < 0 || nrl >= kMaxEvents || melodia.is_null()) return;
    const pc::FarPtr e = event_at(nrl);
    pc::poke(e + kEventTick, static_cast<std::uint16_t>(bar_start + offset_of(line)));
    pc::pokeb(e + kEventKind, static_cast<std::uint8_t>(line[kKindColumn]));
    pc::pokeb(e + kEventNote, byte3);
    pc::pokeb(e + kEventChannel, byte4);
    pc::poke(e + kEventValue, static_cast<std::uint16_t>(value_of(line)));
    ++nrl;
}

// What makes one record a line the player does not provide for, or "".
std::string line_problem(const char* line) {
    const char kind = line[kKindColumn];
    if (stores_event(kind) && nrl >= kMaxEvents) return "more than 1 600 events";
    const int value = value_of(line);
    switch (kind) {
        case '+':
        case '-':
        case 'I':
            if (!is_hex_digit(line[kChannelColumn]))
                return "the channel in column 8 must be one of 0-9 and A-F";
            break;
        case 'S':
            if (line[kOctaveColumn] < '1' || line[kOctaveColumn] > '9')
                return "an S line needs a modulus digit 1-9 in column 7";
            if (!is_hex_digit(line[kChannelColumn]))
                return "the remainder in column 8 must be one of 0-9 and A-F";
            if (value < 0 || value > kMaxBar)
                return "an S line jumps to bar " + std::to_string(value) + ", outside 0-99";
            break;
        case 'x':
            if (value < 0 || value > kMaxBar)
                return "bar number " + std::to_string(value) + " is outside 0-99";
            if (offset_of(line) < 0) return "a bar cannot start at a negative tick";
            break;
        case 'T':
            if (value < 1) return "the tick length must be at least one frame";
            break;
        default:
            break;
    }
    return "";
}

[[noreturn]] void stop_on(const char* file, const std::string& what) {
    pc::DataProblems problems;
    problems.add(file, what, data_file_places());
    problems.throw_if_any();
    throw pc::DataFileError({what});  // not reached: the list holds the problem
}

std::string line_text(int line_number) {
    return "line " + std::to_string(line_number);
}

}  // namespace

int ahextoi(char c) {
    return c <= '9' ? c - '0' : c - 55;
}

int mnuta(char letter, char octave) {
    int semitone = 0;
    switch (letter) {
        case 'c':
            semitone = 0;
            break;
        case 'C':
            semitone = 1;
            break;
        case 'd':
            semitone = 2;
            break;
        case 'D':
            semitone = 3;
            break;
        case 'e':
            semitone = 4;
            break;
        case 'f':
            semitone = 5;
            break;
        case 'F':
            semitone = 6;
            break;
        case 'g':
            semitone = 7;
            break;
        case 'G':
            semitone = 8;
            break;
        case 'a':
            semitone = 9;
            break;
        case 'A':
            semitone = 10;
            break;
        case 'b':
            semitone = 11;
            break;
        default:
            return 0;
    }
    return 12 * (octave - '0') + semitone;
}

int do_linia(int bar_start, const char* line) {
    const int value = value_of(line);
    switch (line[kKindColumn]) {
        case 'x': {
            const int start = offset_of(line);
            if (value >= 0 && value <= kMaxBar) {
                takty[value] = static_cast<std::uint16_t>(start);
                taktt[value] = static_cast<std::uint16_t>(nrl);
            }
            return start;
        }
        case 'T':
            player.tick_length = static_cast<std::uint16_t>(value);
            return bar_start;
        case 'E':
            return -1;
        case '+':
        case '-':
            store_event(bar_start, line,
                        static_cast<std::uint8_t>(mnuta(line[kLetterColumn], line[kOctaveColumn])),
                        static_cast<std::uint8_t>(ahextoi(line[kChannelColumn])));
            return bar_start;
        case 'I':
            store_event(bar_start, line, 0,
                        static_cast<std::uint8_t>(ahextoi(line[kChannelColumn])));
            return bar_start;
        case 'L':
            store_event(bar_start, line, static_cast<std::uint8_t>(line[kLetterColumn] - '0'), 0);
            return bar_start;
        case 'S':
            store_event(bar_start, line, static_cast<std::uint8_t>(line[kOctaveColumn] - '0'),
                        static_cast<std::uint8_t>(ahextoi(line[kChannelColumn])));
            return bar_start;
        default:
            return bar_start;
    }
}

int fm_init() {
    player.fm = SB_present() ? 1 : 0;
    if (!player.fm) return 0;
    const int handle = open_data_file(kInstrumentFile);
    if (handle < 0) {
        player.fm = 0;
        stop_on(kInstrumentFile, "the instrument bank (48 records of 16 bytes) is " +
                                     pc::why_not_opened(pc::dos_error()));
    }
    melodia = pc::farmalloc(kStoreBytes);
    const int count = pc::dos_read(handle, instrumenty);
    pc::dos_close(handle);
    if (count < kInstrumentBytes) {
        pc::farfree(melodia);
        melodia = {};
        player.fm = 0;
        stop_on(kInstrumentFile,
                "the instrument bank needs 768 bytes (48 records of 16), the file has only " +
                    std::to_string(count < 0 ? 0 : count));
    }
    if (melodia.is_null()) {  // no memory for the tunes: the card plays samples only
        player.fm = 0;
        return 0;
    }
    ct_io_addx = AskSBPort();
    ct_int_num = AskSBirq();
    wCardID = AskSBVersion();
    for (int i = 0; i < kInstrumentCount; ++i) instrumenty[i * kInstrumentRecord + 3] &= 0xC0;
    sbfd_init();
    sbfd_instrument(instrumenty);
    return 1;
}

void fm_close() {
    if (!player.fm) return;
    sbfd_reset();
    pc::farfree(melodia);
    melodia = {};
    player.fm = 0;
    player.playing = 0;
}

void init_playing(const char* name) {
    if (!player.fm) return;
    player.playing = 0;
    const int handle = open_data_file(name);
    if (handle < 0)
        stop_on(name, "the tune (13-byte records ending with an E line) is " +
                          pc::why_not_opened(pc::dos_error()));

    std::array<bool, kBarCount> marked{};
    std::array<int, kBarCount> first_jump{};  // line of the first S event to each bar
    std::string problem;
    int line_number = 0;
    nrl = 0;
    int bar_start = 0;
    for (;;) {
        ++line_number;
        std::uint8_t record[kLineSize] = {};
        const int count = pc::dos_read(handle, record);
        if (count <= 0) {
            problem = "ends after " + std::to_string(line_number - 1) + " lines without an E line";
            break;
        }
        if (count < kColumns) {
            problem =
                line_text(line_number) + " is cut short: " + std::to_string(count) + " of 13 bytes";
            break;
        }
        for (int i = 0; i < kLineSize; ++i) linia[i] = static_cast<char>(record[i]);
        linia[kColumns] = '\0';
        problem = line_problem(linia);
        if (!problem.empty()) {
            problem = line_text(line_number) + ": " + problem;
            break;
        }
        const char kind = linia[kKindColumn];
        const int value = value_of(linia);
        if (kind == 'x') marked[static_cast<std::size_t>(value)] = true;
        if (kind == 'S' && first_jump[static_cast<std::size_t>(value)] == 0)
            first_jump[static_cast<std::size_t>(value)] = line_number;
        bar_start = do_linia(bar_start, linia);
        if (bar_start == -1) break;
    }
    pc::dos_close(handle);
    for (int bar = 0; problem.empty() && bar < kBarCount; ++bar) {
        const auto b = static_cast<std::size_t>(bar);
        if (first_jump[b] != 0 && !marked[b])
            problem = line_text(first_jump[b]) + ": an S line jumps to bar " + std::to_string(bar) +
                      ", which the tune does not mark";
    }
    if (!problem.empty()) {
        nrl = 0;
        stop_on(name, "the tune cannot be played: " + problem);
    }
    player.event_index = 0;
    player.playing = 1;
    player.frame_counter = 0;
    player.current_tick = 0;
}

void play() {
    while (player.event_index < static_cast<std::uint16_t>(nrl)) {
        const pc::FarPtr e = event_at(player.event_index);
        if (pc::peek(e + kEventTick) != player.current_tick) break;
        const std::uint8_t kind = pc::peekb(e + kEventKind);
        const std::uint8_t byte3 = pc::peekb(e + kEventNote);
        const std::uint8_t byte4 = pc::peekb(e + kEventChannel);
        const std::uint16_t value = pc::peek(e + kEventValue);
        const auto low = static_cast<std::uint8_t>(value);
        const std::uint8_t channel = byte4 & 0x0F;
        switch (kind) {
            case '+':
                sbfd_note_on(channel, byte3, low);
                knuty[channel] = byte3;
                ksily[channel] = low;
                break;
            case '-':
                sbfd_note_off(channel, byte3, low);
                knuty[channel] = 0;
                ksily[channel] = 0;
                break;
            case 'I':
                sbfd_program_change(channel, low);
                break;
            case 'L':
                if (byte3 == 0)
                    ++player.loop_counter;
                else
                    player.loop_counter = low;
                break;
            case 'S':
                if (byte3 != 0 && value <= kMaxBar && player.loop_counter % byte3 == byte4) {
                    player.current_tick = takty[value];
                    player.event_index = taktt[value];
                    return;
                }
                break;
            default:
                break;
        }
        ++player.event_index;
    }
    ++player.current_tick;
}

void wait_vga() {
    while (pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace) {
    }
    if (player.playing) {
        ++player.frame_counter;
        if (player.frame_counter == player.tick_length) {
            player.frame_counter = 0;
            play();
        }
    }
    while (!(pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace)) {
    }
}

void stop_playing() {
    if (!player.fm) return;
    player.playing = 0;
    for (int channel = 0; channel < 16; ++channel) {
        if (knuty[channel] == 0) continue;
        sbfd_note_off(static_cast<std::uint8_t>(channel), knuty[channel], ksily[channel]);
        knuty[channel] = 0;
        ksily[channel] = 0;
    }
    sbfd_music_off();
}

}  // namespace hurdles

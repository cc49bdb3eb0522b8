// PLAYFM: the event-list player of the ".not" tunes on the FM synthesiser.
#include "hurdles/playfm.h"

#include <array>
#include <cstring>
#include <string>

#include "common/data_files.h"
#include "common/vga_ports.h"
#include "hurdles/fm_driver.h"
#include "hurdles/sblaster.h"
#include "hurdles/soundm.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace hurdles {

// Loads a tune of fixed-width text lines into a packed event store and plays it back in time with
// the display. fm_init must succeed first, since it allocates the store and sends the instrument
// bank to the synthesiser. init_playing then checks each line before do_linia turns it into an
// event, a bar mark or a setting, and sets the player going once the whole tune has passed. From
// there wait_vga counts frames and calls play, which sends the events of one tick and follows
// jumps through takty and taktt. The sounding notes are kept per channel so that stop_playing can
// release them.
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

// 1600 events of 7 bytes, 11200 bytes in one block that every tune reuses.
constexpr std::uint32_t kStoreBytes = kMaxEvents * kEventSize;
constexpr int kBarCount = kMaxBar + 1;
constexpr int kColumns = 11;  // the characters of a record before its CR LF

// Columns of a record.
constexpr int kOffsetColumn = 0;  // 4 characters
// Example: "0048+c4A100" is tick 48 of the bar, a note-on, letter c, octave 4, channel A (10),
// velocity 100. Other kinds reuse the columns: L has its digit in the letter column, S its modulus
// in the octave column and its remainder in the channel column.
constexpr int kKindColumn = 4;
constexpr int kLetterColumn = 5;
constexpr int kOctaveColumn = 6;
constexpr int kChannelColumn = 7;
constexpr int kValueColumn = 8;  // 3 characters

// Offsets in an event record.
constexpr int kEventTick = 0;
constexpr int kEventKind = 2;
// Bytes 3 and 4 depend on the kind: note and channel for + and -, loop digit and 0 for L, modulus
// and remainder for S, 0 and channel for I.
constexpr int kEventNote = 3;
constexpr int kEventChannel = 4;
// A 16-bit value in bytes 5 and 6, which completes the 7 bytes of kEventSize.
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
    // Steps past either sign, but only a minus is remembered.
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

// The kinds that do_linia hands to store_event; the two lists must agree, or the limit on events
// is checked for the wrong lines.
bool stores_event(char kind) {
    return kind == '+' || kind == '-' || kind == 'I' || kind == 'L' || kind == 'S';
}

// Capitals only, because ahextoi gives 0-15 for these characters alone: 'a' would become 97 - 55 =
// 42.
bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool is_note_letter(char c) {
    // strchr also finds the terminating zero of its string, so a zero byte from the file has to be
    // excluded first.
    return c != '\0' && std::strchr("cCdDefFgGaAb", c) != nullptr;
}

// A character as a message shows it: 'x', or its code when it does not print.
std::string shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The lower bound leaves out the blank, which is therefore shown as 0x20 and not as an
    // invisible character between quotes.
    if (u > 0x20 && u < 0x7F) return std::string("'") + c + "'";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[u >> 4] + kDigits[u & 15];
}

// The messages count columns from 1, as an editor does: column c of a message is
// line[c - 1].
std::string column_text(int index) {
    return "column " + std::to_string(index + 1);
}
std::string columns_text(int index, int count) {
    return "columns " + std::to_string(index + 1) + "-" + std::to_string(index + count);
}

// "<field> in column C is 'x', not <allowed>"
std::string bad_character(const char* field, const char* line, int index, const char* allowed) {
    return std::string(field) + " in " + column_text(index) + " is " + shown(line[index]) +
           ", not " + allowed;
}
// "<field> in columns 9-11 is 999, outside 0-127"
std::string bad_value(const char* field, int value, int low, int high) {
    return std::string(field) + " in " + columns_text(kValueColumn, 3) + " is " +
           std::to_string(value) + ", outside " + std::to_string(low) + "-" + std::to_string(high);
}

pc::FarPtr event_at(int index) {
    return melodia + index * kEventSize;
}

// Packs one line at index nrl and advances nrl. The stored tick is absolute: offset 48 in a bar
// that starts at 192 gives 240.
void store_event(int bar_start, const char* line, std::uint8_t byte3, std::uint8_t byte4) {
    // do_linia can be called without the checks of init_playing, so an event that has no room, or
    // no store to go to, is dropped here instead of being written outside the block.
    if (nrl < 0 || nrl >= kMaxEvents || melodia.is_null()) return;
    const pc::FarPtr e = event_at(nrl);
    pc::poke(e + kEventTick, static_cast<std::uint16_t>(bar_start + offset_of(line)));
    pc::pokeb(e + kEventKind, static_cast<std::uint8_t>(line[kKindColumn]));
    pc::pokeb(e + kEventNote, byte3);
    pc::pokeb(e + kEventChannel, byte4);
    pc::poke(e + kEventValue, static_cast<std::uint16_t>(value_of(line)));
    ++nrl;
}

// What makes the columns of one line a line the player does not provide for, or "".
std::string line_problem(const char* line) {
    const char kind = line[kKindColumn];
    // Refuses the 1601st event with a message, where store_event would drop it silently.
    if (stores_event(kind) && nrl >= kMaxEvents) return "more than 1 600 events";
    const int value = value_of(line);
    const int offset = offset_of(line);
    if (stores_event(kind) && offset < 0)
        return "the tick in " + columns_text(kOffsetColumn, 4) + " is " + std::to_string(offset) +
               ", below 0";
    const bool channel_ok = is_hex_digit(line[kChannelColumn]);
    switch (kind) {
        case '+':
        case '-':
            if (!is_note_letter(line[kLetterColumn]))
                return bad_character("the note letter", line, kLetterColumn,
                                     "one of c C d D e f F g G a A b");
            if (line[kOctaveColumn] < '0' || line[kOctaveColumn] > kTopOctave)
                return bad_character("the octave", line, kOctaveColumn, "a digit 0-8");
            if (!channel_ok)
                return bad_character("the channel", line, kChannelColumn, "one of 0-9 and A-F");
            if (value < 0 || value > kTopVelocity)
                return bad_value("the velocity", value, 0, kTopVelocity);
            break;
        case 'I':
            if (!channel_ok)
                return bad_character("the channel", line, kChannelColumn, "one of 0-9 and A-F");
            if (value < 0 || value >= kPrograms)
                return bad_value("the program", value, 0, kPrograms - 1);
            break;
        case 'L':
            if (line[kLetterColumn] < '0' || line[kLetterColumn] > '9')
                return bad_character("the loop digit", line, kLetterColumn, "a digit 0-9");
            if (value < 0 || value > 255) return bad_value("the loop value", value, 0, 255);
            break;
        case 'S':
            if (line[kOctaveColumn] < '1' || line[kOctaveColumn] > '9')
                return bad_character("the modulus", line, kOctaveColumn, "a digit 1-9");
            if (!channel_ok)
                return bad_character("the remainder", line, kChannelColumn, "one of 0-9 and A-F");
            if (value < 0 || value > kMaxBar)
                return bad_value("the bar to jump to", value, 0, kMaxBar);
            break;
        case 'x':
            if (value < 0 || value > kMaxBar) return bad_value("the bar number", value, 0, kMaxBar);
            // do_linia returns the start of the bar, and -1 from it means the end of the tune, so
            // a negative start could be mistaken for an E line.
            if (offset < 0) return "a bar cannot start at a negative tick";
            break;
        case 'T':
            if (value < 1) return "the tick length must be at least one frame";
            break;
        default:
            break;
    }
    return "";
}

std::string lines_text(int count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}
std::string characters_text(int count) {
    return std::to_string(count) + (count == 1 ? " character" : " characters");
}

// What is wrong with the record of `line_number` that `count` bytes of `record` hold
// (the read of a full record, or what was left of the file), or "". A line is 11
// characters and CR LF; the E line may end the file without its line end.
std::string record_problem(const std::uint8_t* record, int count, int line_number) {
    const std::string line = "line " + std::to_string(line_number);
    if (count <= 0) return "ends after " + lines_text(line_number - 1) + " without an E line";
    for (int i = 0; i < kColumns && i < count; ++i)
        if (record[i] == '\r' || record[i] == '\n')
            return line + " has " + characters_text(i) +
                   " before its line end, where every line has 11";
    if (count < kColumns)
        return line + " is cut short: the file ends after " + characters_text(count) + " of its 11";
    // Tested before the line end, so an E line is accepted with CR LF, with something else after
    // it, or with nothing.
    if (record[kKindColumn] == 'E') return "";
    // Comes before the test for an over-long line, which would otherwise report the line feed as a
    // twelfth character.
    if (count > kColumns && record[kColumns] == '\n')
        return line +
               " ends with a line feed alone, where every line ends with CR LF (was the file "
               "saved with LF line ends?)";
    if (count > kColumns && record[kColumns] != '\r')
        return line + " is longer than 11 characters: " + column_text(kColumns) + " holds " +
               shown(static_cast<char>(record[kColumns])) + " where its CR LF should be";
    if (count > kColumns + 1 && record[kColumns + 1] != '\n')
        return line + " ends with a carriage return alone, where every line ends with CR LF";
    // Only 11 or 12 bytes can get this far: a whole record, but the file stops inside its line end
    // and no E line can follow.
    if (count < kLineSize) return "ends after " + lines_text(line_number) + " without an E line";
    return "";
}

// Does not come back, so callers must first close their file and put the player state in order.
[[noreturn]] void stop_on(const char* file, const char* what, const std::string& wrong) {
    pc::DataProblems problems;
    problems.add(file, what, wrong, data_file_places());
    stop_if_any(problems);
    throw pc::DataFileError({wrong});  // not reached: the list holds the problem
}

std::string line_text(int line_number) {
    return "line " + std::to_string(line_number);
}

}  // namespace

// '7' gives 7 and 'C' gives 67 - 55 = 12. Characters outside 0-9 and A-F are not caught here.
int ahextoi(char c) {
    return c <= '9' ? c - '0' : c - 55;
}

// Counts semitones from c of octave 0. A small letter is the natural note and a capital its sharp,
// so A in octave 4 is 12 * 4 + 10 = 58; E and B have no sharp of their own and, like other unknown
// letters, give 0.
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

// The caller passes the returned bar start back in with the next line, which is how the offsets of
// a bar's events become absolute ticks.
int do_linia(int bar_start, const char* line) {
    const int value = value_of(line);
    switch (line[kKindColumn]) {
        case 'x': {
            // The offset of an x line is the absolute tick of the bar, not a distance from the bar
            // before.
            const int start = offset_of(line);
            if (value >= 0 && value <= kMaxBar) {
                takty[value] = static_cast<std::uint16_t>(start);
                // nrl is the index the next event will get, so this points at the first event
                // after the mark. A bar marked twice keeps the later mark.
                taktt[value] = static_cast<std::uint16_t>(nrl);
            }
            return start;
        }
        case 'T':
            // Takes effect while loading and is not stored as an event, so the last T line of a
            // tune sets the speed of all of it.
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

// Brings up the card, the store and the bank in turn. Each way out that fails leaves player.fm at
// 0, which turns init_playing, stop_playing and fm_close into no-ops.
int fm_init() {
    player.fm = SB_present() ? 1 : 0;
    if (!player.fm) return 0;
    const int handle = open_data_file(kInstrumentFile);
    if (handle < 0) {
        player.fm = 0;
        stop_on(kInstrumentFile, kInstrumentWhat, pc::why_not_opened(pc::dos_error()));
    }
    melodia = pc::farmalloc(kStoreBytes);
    const int count = pc::dos_read(handle, instrumenty);
    pc::dos_close(handle);
    // Tested before the null check on melodia, so a short bank is reported even when there was no
    // memory for the store.
    if (count < kInstrumentBytes) {
        pc::farfree(melodia);
        melodia = {};
        player.fm = 0;
        stop_on(kInstrumentFile, kInstrumentWhat,
                pc::too_short(kInstrumentBytes, count < 0 ? 0 : count));
    }
    if (melodia.is_null()) {  // no memory for the tunes: the card plays samples only
        player.fm = 0;
        return 0;
    }
    ct_io_addx = AskSBPort();
    ct_int_num = AskSBirq();
    wCardID = AskSBVersion();
    // Keeps the top two bits of byte 3 in each record and clears the other six, so 0x9F becomes
    // 0x80. It changes the copy in memory and must come before that copy is passed to
    // sbfd_instrument.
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
    // With playing cleared, wait_vga no longer calls play, which would read the freed store.
    player.playing = 0;
}

void init_playing(const char* name) {
    // Without the synthesiser the tune file is not even opened, so callers need not test for a
    // card.
    if (!player.fm) return;
    player.playing = 0;
    const int handle = open_data_file(name);
    if (handle < 0) stop_on(name, kTuneWhat, pc::why_not_opened(pc::dos_error()));

    std::array<bool, kBarCount> marked{};
    // 0 means no jump, which works because line numbers start at 1.
    std::array<int, kBarCount> first_jump{};  // line of the first S event to each bar
    std::string problem;
    int line_number = 0;
    nrl = 0;
    int bar_start = 0;
    for (;;) {
        ++line_number;
        // Cleared for each line, so an E line without its line end is followed by zeros and not by
        // bytes of the line before.
        std::uint8_t record[kLineSize] = {};
        const int count = pc::dos_read(handle, record);
        problem = record_problem(record, count, line_number);
        if (!problem.empty()) break;
        for (int i = 0; i < kLineSize; ++i) linia[i] = static_cast<char>(record[i]);
        linia[kColumns] = '\0';
        problem = line_problem(linia);
        if (!problem.empty()) {
            problem = line_text(line_number) + ": " + problem;
            break;
        }
        const char kind = linia[kKindColumn];
        const int value = value_of(linia);
        // The value is a valid index here because line_problem has already limited x and S lines
        // to 0-99.
        if (kind == 'x') marked[static_cast<std::size_t>(value)] = true;
        if (kind == 'S' && first_jump[static_cast<std::size_t>(value)] == 0)
            first_jump[static_cast<std::size_t>(value)] = line_number;
        bar_start = do_linia(bar_start, linia);
        // Reading stops at the E line; whatever follows it in the file is ignored.
        if (bar_start == -1) break;
    }
    pc::dos_close(handle);
    // Has to wait until the whole tune is read, since a jump may go forward to a bar marked later.
    // With several unmarked targets, the lowest bar is the one reported.
    for (int bar = 0; problem.empty() && bar < kBarCount; ++bar) {
        const auto b = static_cast<std::size_t>(bar);
        if (first_jump[b] != 0 && !marked[b])
            problem = line_text(first_jump[b]) + ": an S line jumps to bar " + std::to_string(bar) +
                      ", which the tune does not mark";
    }
    if (!problem.empty()) {
        nrl = 0;
        stop_on(name, kTuneWhat, problem);
    }
    player.event_index = 0;
    player.playing = 1;
    // Starting from 0 also keeps the counter below a tick length that the new tune may have
    // shortened; wait_vga tests for equality and would otherwise run past it.
    player.frame_counter = 0;
    player.current_tick = 0;
}

void play() {
    while (player.event_index < static_cast<std::uint16_t>(nrl)) {
        const pc::FarPtr e = event_at(player.event_index);
        // Stops at the first event of another tick, so events must be stored in rising order of
        // tick: one with a tick already past would hold up everything behind it.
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
                // Digit 0 counts up and any other digit sets the counter. Example: L1 with value
                // 0, then at the end of a section L0 and S with modulus 2, remainder 1. The first
                // pass makes the counter 1 and jumps back; the second makes it 2, 2 % 2 is 0, and
                // the tune goes on.
                if (byte3 == 0)
                    ++player.loop_counter;
                else
                    player.loop_counter = low;
                break;
            case 'S':
                // The test for zero guards the division. A remainder that is not below the modulus
                // never matches, so such an event never jumps.
                if (byte3 != 0 && value <= kMaxBar && player.loop_counter % byte3 == byte4) {
                    player.current_tick = takty[value];
                    player.event_index = taktt[value];
                    // Leaves the tick at the start of the target bar, so the next call plays that
                    // bar's first events. Events stored after the S event in the same tick are
                    // skipped.
                    return;
                }
                break;
            default:
                break;
        }
        ++player.event_index;
    }
    // Goes on counting after the last event; playing stays 1 until stop_playing or another call
    // clears it.
    ++player.current_tick;
}

void wait_vga() {
    // Lets a retrace already under way finish, so that two quick calls cannot both return within
    // the same one.
    while (pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace) {
    }
    if (player.playing) {
        ++player.frame_counter;
        // With a tick length of 2, play runs on every second call. It runs between the two waits,
        // outside the retrace, which leaves the start of the retrace to the caller's drawing.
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
        // Sends the note and velocity that play recorded at the note-on, since the note-off in the
        // tune will no longer be reached.
        sbfd_note_off(static_cast<std::uint8_t>(channel), knuty[channel], ksily[channel]);
        knuty[channel] = 0;
        ksily[channel] = 0;
    }
    sbfd_music_off();
}

}  // namespace hurdles

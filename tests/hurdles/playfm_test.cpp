// The tune player (PLAYFM) and the gong, with the FM library's seven calls recorded: this
// file defines the driver's functions and settings itself, so that the linker takes these
// instead of the driver of the program's library (whose own tests are fm_driver_test).
#include "hurdles/playfm.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "hurdles/fm_driver.h"
#include "hurdles/reward.h"
#include "hurdles/sblaster.h"
#include "hurdles/soundm.h"
#include "platform/data_file_error.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/pc.h"
#include "sb_fixture.h"

namespace {

// One recorded driver call: its name and arguments as text, such as "on 15 67 127" for channel,
// note and velocity, and the virtual time at which it came.
struct Call {
    std::string what;
    pc::Time at;
};
std::vector<Call> calls;
std::vector<std::uint8_t> bank_given;

// The functions below may be called while no emulated machine exists; the time is then 0 instead
// of a read from a missing clock.
void record(const std::string& what) {
    calls.push_back({what, pc::has_machine() ? pc::machine().now() : 0});
}
std::string words(const char* kind, int a, int b, int c) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %d %d %d", kind, a, b, c);
    return text;
}

}  // namespace

namespace hurdles {

// The settings that fm_init() fills in from the card it found. They are plain variables here, so a
// test can read back the port and interrupt number it booted the card with.
std::uint16_t ct_io_addx = 0;
std::uint16_t ct_int_num = 0;
std::uint16_t wCardID = 0;

void sbfd_init() {
    record("init");
}
void sbfd_instrument(std::span<const std::uint8_t> instruments) {
    // The span is only a view, so the bytes are copied; the test looks at them after the call has
    // returned.
    bank_given.assign(instruments.begin(), instruments.end());
    record("instrument");
}
void sbfd_program_change(std::uint8_t channel, std::uint8_t program) {
    char text[32];
    std::snprintf(text, sizeof text, "program %d %d", channel, program);
    record(text);
}
void sbfd_note_on(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
    record(words("on", channel, note, velocity));
}
void sbfd_note_off(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
    record(words("off", channel, note, velocity));
}
void sbfd_music_off() {
    record("music off");
}
// Records the same text as sbfd_music_off(), so a test that expects "music off" accepts either of
// the two.
void sbfd_off_music() {
    record("music off");
}
void sbfd_reset() {
    record("reset");
}

namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

constexpr int kMostEvents = 1600;  // the events of a tune the store holds

// A tune file: each record's 11 characters followed by CR LF.
Bytes tune(const Strings& records) {
    // The length check catches a mistyped record in a test itself. One missing blank would move
    // the columns after it, and the player would read a different tune or refuse it.
    Bytes out;
    for (const std::string& r : records) {
        EXPECT_EQ(r.size(), 11u) << "\"" << r << "\"";
        out.insert(out.end(), r.begin(), r.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

// A pattern in which neighbouring bytes differ by 7 modulo 256. Since 7 is odd, no value returns
// within 256 bytes, so a bank copied from the wrong offset shows up in the comparison.
Bytes bank_bytes(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

// The player keeps its state in globals that outlive a test. Clearing melodia only forgets the
// pointer and frees nothing, which is why TearDown calls fm_close() first.
void reset_player() {
    player = PlayerState{};
    melodia = {};
    nrl = 0;
    for (auto& t : takty) t = 0;
    for (auto& t : taktt) t = 0;
    for (auto& k : knuty) k = 0;
    for (auto& k : ksily) k = 0;
    calls.clear();
    bank_given.clear();
}

class PlayfmTest : public testing::SbTest {
  protected:
    void SetUp() override {
        SbTest::SetUp();
        reset_player();
    }
    void TearDown() override {
        fm_close();
        reset_player();
        SbTest::TearDown();
    }
    // The card found and the synthesiser started with a bank on disk.
    void start_fm() {
        write_file("INS.INS", bank_bytes(768));
        init_sounds();
        ASSERT_EQ(SB_present(), 1);
        ASSERT_EQ(fm_init(), 1);
        calls.clear();
    }
    void load(const Strings& records) {
        write_file("tune.not", tune(records));
        init_playing("tune.not");
    }
    // The calls recorded from `from` on, without their times.
    Strings said(std::size_t from = 0) {
        Strings out;
        for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].what);
        return out;
    }
    // Runs `ticks` ticks of the tune; the ticks at which each note-on came.
    std::vector<int> note_on_ticks(int ticks, const std::string& prefix = "on ") {
        // Calls play() directly, one call a tick, without waiting for display frames. The numbers
        // returned count from the start of this call and do not follow the tune's own tick, which
        // jumps back at an S event. A tick with two notes appears twice.
        std::vector<int> out;
        for (int t = 0; t < ticks; ++t) {
            const std::size_t before = calls.size();
            play();
            for (std::size_t i = before; i < calls.size(); ++i)
                if (calls[i].what.rfind(prefix, 0) == 0) out.push_back(t);
        }
        return out;
    }
    struct Event {
        int tick, kind, byte3, byte4, value;
        bool operator==(const Event&) const = default;
    };
    // Decodes a stored event from the emulated memory: the tick in the word at 0, the kind at 2,
    // two bytes at 3 and 4, and a value in the word at 5. That makes 7 bytes an event, and 1600
    // events take the 11200 bytes that fm_init() is expected to allocate.
    Event event(int i) {
        const pc::FarPtr e = melodia + i * kEventSize;
        return {pc::peek(e), pc::peekb(e + 2), pc::peekb(e + 3), pc::peekb(e + 4), pc::peek(e + 5)};
    }
};

TEST(Mnuta, TheLetterGivesTheSemitoneAndTheDigitTheOctave) {
    struct Case {
        char letter, octave;
        int note;
    };
    // The note is 12 times the octave plus the semitone, and a capital is the letter's sharp: g5
    // gives 60 + 7 = 67 and b9 gives 108 + 11 = 119. There is no sharp of e or b, so E and B count
    // among the letters without a semitone. Their result 0 is also that of c0.
    const Case cases[] = {
        {'c', '4', 48},
        {'C', '4', 49},
        {'d', '4', 50},
        {'D', '4', 51},
        {'e', '4', 52},
        {'f', '4', 53},
        {'F', '4', 54},
        {'g', '4', 55},
        {'G', '4', 56},
        {'a', '4', 57},
        {'A', '4', 58},
        {'b', '4', 59},
        {'c', '0', 0},
        {'b', '9', 119},
        {'g', '5', 67},
        // Letters without a semitone give note 0, whatever the octave.
        {'B', '4', 0},
        {'E', '6', 0},
        {'h', '4', 0},
        {' ', '4', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mnuta(c.letter, c.octave), c.note) << c.letter << c.octave;
}

TEST(Ahextoi, UpperCaseHexadecimalDigits) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'7', 7},  {'9', 9},
                                          {'A', 10}, {'C', 12}, {'F', 15}};
    for (auto [c, v] : cases) EXPECT_EQ(ahextoi(c), v) << c;
}

TEST_F(PlayfmTest, DoLiniaStoresEachKindOfLine) {
    start_fm();
    struct Case {
        const char* line;
        int bar_start;
        int returns;
        bool stores;
        Event event;  // when stored
    };
    // A line has the tick in columns 1-4, the kind in 5, its details in 6-8 and a value in 9-11. "
    // 12+c42 90" in a bar starting at 48 is stored at tick 60 with note 48, channel 2 and velocity
    // 90. The return value is the bar start for the next line. An x line replaces it with its own
    // tick, which is absolute: 96 and not 48 + 96. An E line returns -1.
    const Case cases[] = {
        {"  12+c42 90", 48, 48, true, {60, '+', 48, 2, 90}},
        {"   3-C5F100", 48, 48, true, {51, '-', 61, 15, 100}},
        {"   0I  A 35", 96, 96, true, {96, 'I', 0, 10, 35}},
        {"   5L0    0", 0, 0, true, {5, 'L', 0, 0, 0}},
        {"   5L3  263", 0, 0, true, {5, 'L', 3, 0, 263}},
        {"  47S 21  4", 144, 144, true, {191, 'S', 2, 1, 4}},
        // Numbers as atol reads them: blanks, a sign, digits up to the first other character.
        {"+12 +g40  9", 10, 10, true, {22, '+', 55, 0, 9}},
        {"12ab+g4012x", 10, 10, true, {22, '+', 55, 0, 12}},
        {"  -3+a45 64", 48, 48, true, {45, '+', 57, 5, 64}},
        // Lines that store nothing.
        {"   0T     3", 7, 7, false, {}},
        {"  96x     7", 48, 96, false, {}},
        {"   0E     0", 48, -1, false, {}},
        {"   0#c42 90", 48, 48, false, {}},
        {"   0 c42 90", 48, 48, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(std::string(c.line).size(), 11u);
        const int before = nrl;
        EXPECT_EQ(do_linia(c.bar_start, c.line), c.returns);
        if (c.stores) {
            ASSERT_EQ(nrl, before + 1);
            EXPECT_EQ(event(before), c.event);
        } else {
            EXPECT_EQ(nrl, before);
        }
    }
    // These three lines come from the table rows that store no event. The T row set the tick
    // length to 3, and the x row marked bar 7 with its tick 96 and the index of the next event to
    // be stored, here 9.
    EXPECT_EQ(player.tick_length, 3);
    EXPECT_EQ(takty[7], 96);
    EXPECT_EQ(taktt[7], 9);  // the events stored before the mark
}

TEST_F(PlayfmTest, InitPlayingReadsTheTuneUpToItsELineAndStartsIt) {
    start_fm();
    // Leftovers of an earlier tune. Starting a new one must clear the frame counter, tick and
    // event index, but leave the loop counter at 5; a tune that depends on the count has to set it
    // with an L event.
    player.loop_counter = 5;  // kept from an earlier tune
    player.frame_counter = 1;
    player.current_tick = 77;
    player.event_index = 9;
    load({"   0T     4", "   0x     0", "   0I  3 12", "   0+c53 90", "  40-c53 90", "  48x     1",
          "   0+e53 80", "  47S 10  0", "   0E     0",
          // after the end: not read
          "   0x   150", "   0+c5G 99"});
    EXPECT_EQ(nrl, 5);
    EXPECT_EQ(event(0), (Event{0, 'I', 0, 3, 12}));
    EXPECT_EQ(event(2), (Event{40, '-', 60, 3, 90}));
    EXPECT_EQ(event(3), (Event{48, '+', 64, 3, 80}));
    // Ticks are stored from the start of the tune, not of the bar: the S line says 47 in a bar
    // starting at 48, which gives 95. In the same way, event 3 above has tick 48 for a written 0.
    EXPECT_EQ(event(4), (Event{95, 'S', 1, 0, 0}));
    EXPECT_EQ(takty[1], 48);
    EXPECT_EQ(taktt[1], 3);
    EXPECT_EQ(player.tick_length, 4);
    EXPECT_EQ(player.playing, 1);
    EXPECT_EQ(player.event_index, 0);
    EXPECT_EQ(player.frame_counter, 0);
    EXPECT_EQ(player.current_tick, 0);
    EXPECT_EQ(player.loop_counter, 5);
    EXPECT_TRUE(said().empty()) << "reading a tune sounds nothing";

    // A tune of exactly 1 600 events, whose E line has no CR LF, is played.
    Strings many{"   0x     0"};
    // Fills the store to its last place. Each of these lines is one event, while the x line before
    // them and the E line after them take no room.
    for (int i = 0; i < kMostEvents; ++i) many.push_back("   0L0    0");
    Bytes bytes = tune(many);
    const std::string end = "   0E     0";
    bytes.insert(bytes.end(), end.begin(), end.end());
    write_file("many.not", bytes);
    init_playing("many.not");
    EXPECT_EQ(nrl, kMostEvents);
    EXPECT_EQ(player.playing, 1);
}

// The lines as written, joined by `end` after each (a file saved with other line ends).
Bytes joined(const Strings& lines, const std::string& end) {
    // Unlike tune(), this accepts lines of any length and any line end, because the cases below
    // need files that are wrong in exactly these respects.
    Bytes out;
    for (const std::string& l : lines) {
        out.insert(out.end(), l.begin(), l.end());
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}
// Appends raw text without a line end, which makes a file that breaks off in the middle of a line
// or right after its last character.
Bytes operator+(Bytes a, const std::string& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// A tune the player does not provide for stops the program naming the file, the first
// line that is wrong and why; columns are counted from 1, as an editor counts them.
TEST_F(PlayfmTest, ATuneItCannotPlayStopsWithTheFileAndTheLine) {
    start_fm();
    Strings too_many{"   0x     0"};
    for (int i = 0; i <= kMostEvents; ++i) too_many.push_back("   0L0    0");
    too_many.push_back("   0E     0");
    const Strings good = {"   0T     2", "   0x     0", "   0I  0  8", "   0+c50 90",
                          "  10-c50 90", "  47S 10  0", "   0E     0"};
    // The tune with its line i replaced.
    const auto with = [&](std::size_t i, const std::string& line) {
        Strings lines = good;
        lines[i] = line;
        return joined(lines, "\r\n");
    };
    struct Case {
        const char* name;
        Bytes bytes;
        std::string problem;
    };
    const Case cases[] = {
        // The lines and their ends.
        {"empty", {}, "ends after 0 lines without an E line"},
        {"one line, no E", tune({"   0x     0"}), "ends after 1 line without an E line"},
        {"no E line", tune({"   0x     0", "   0+c40 90", "  10-c40 90"}),
         "ends after 3 lines without an E line"},
        {"the last line without its line end, no E",
         tune({"   0x     0"}) + std::string("   0+c40 90"),
         "ends after 2 lines without an E line"},
        {"cut short by the end of the file", tune({"   0x     0", "   0+c40 90"}) + "   0-c4",
         "line 3 is cut short: the file ends after 7 characters of its 11"},
        {"LF line ends", joined(good, "\n"),
         "line 1 ends with a line feed alone, where every line ends with CR LF (was the file "
         "saved with LF line ends?)"},
        {"CR line ends", joined(good, "\r"),
         "line 1 ends with a carriage return alone, where every line ends with CR LF"},
        {"one line cut short, the E line there", with(3, "   0+c50 9"),
         "line 4 has 10 characters before its line end, where every line has 11"},
        {"an empty line", with(3, ""),
         "line 4 has 0 characters before its line end, where every "
         "line has 11"},
        {"one line too long", with(3, "   0+c50 900"),
         "line 4 is longer than 11 characters: column 12 holds '0' where its CR LF should be"},
        // The values.
        {"velocity 999", with(3, "   0+c50999"),
         "line 4: the velocity in columns 9-11 is 999, outside 0-127"},
        {"velocity -50", with(4, "  10-c50-50"),
         "line 5: the velocity in columns 9-11 is -50, outside 0-127"},
        {"program 48", with(2, "   0I  0 48"),
         "line 3: the program in columns 9-11 is 48, outside 0-47"},
        {"note letter h", with(3, "   0+h50 90"),
         "line 4: the note letter in column 6 is 'h', not one of c C d D e f F g G a A b"},
        {"octave 9", with(3, "   0+c90 90"),
         "line 4: the octave in column 7 is '9', not a digit 0-8"},
        {"negative tick", with(3, "  -5+c50 90"), "line 4: the tick in columns 1-4 is -5, below 0"},
        {"channel", with(3, "   0+c5G 90"),
         "line 4: the channel in column 8 is 'G', not one of 0-9 and A-F"},
        {"loop digit", with(2, "   0Lx    0"),
         "line 3: the loop digit in column 6 is 'x', not a digit 0-9"},
        {"loop value", with(2, "   0L1  300"),
         "line 3: the loop value in columns 9-11 is 300, outside 0-255"},
        {"too many events", tune(too_many), "line 1602: more than 1 600 events"},
        {"bar above 99", with(1, "   0x   100"),
         "line 2: the bar number in columns 9-11 is 100, outside 0-99"},
        {"negative bar", with(1, "   0x    -1"),
         "line 2: the bar number in columns 9-11 is -1, outside 0-99"},
        {"bar at a negative tick", with(1, "  -1x     0"),
         "line 2: a bar cannot start at a negative tick"},
        {"S modulus 0", with(5, "  47S 00  0"),
         "line 6: the modulus in column 7 is '0', not a digit 1-9"},
        {"S to bar 120", with(5, "  47S 10120"),
         "line 6: the bar to jump to in columns 9-11 is 120, outside 0-99"},
        {"S to a bar not marked", with(5, "  47S 10  5"),
         "line 6: an S line jumps to bar 5, which the tune does not mark"},
        {"S remainder", with(5, "  47S 2x  0"),
         "line 6: the remainder in column 8 is 'x', not one of 0-9 and A-F"},
        {"tick length 0", with(0, "   0T     0"),
         "line 1: the tick length must be at least one frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("bad.not", c.bytes);
        try {
            init_playing("bad.not");
            // Records the failure without leaving the loop, so that one accepted tune does not
            // hide the results of the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const pc::DataFileError& e) {
            ASSERT_EQ(e.problems.size(), 1u) << e.what();
            EXPECT_EQ(e.problems[0], "\"bad.not\", the tune: " + c.problem +
                                         " (looked for in the current directory)");
        }
        EXPECT_EQ(player.playing, 0);
        EXPECT_EQ(nrl, 0);
    }
    // The good tune itself plays.
    write_file("good.not", joined(good, "\r\n"));
    // The counterpart to the cases above: unchanged, the same seven lines are accepted, so it was
    // the replaced line that had them refused.
    init_playing("good.not");
    EXPECT_EQ(player.playing, 1);
    try {
        init_playing("absent.not");
        ADD_FAILURE() << "accepted";
    } catch (const pc::DataFileError& e) {
        EXPECT_EQ(e.problems.at(0),
                  "\"absent.not\", the tune: missing (looked for in the current directory)");
    }
}

TEST_F(PlayfmTest, PlayCallsTheDriverForTheEventsOfTheTickInTheirOrder) {
    start_fm();
    load({"   0x     0", "   0I  F 47", "   0I  0  0", "   0+g5F127", "   0+c62 77", "   1-g5F 10",
          "   2-c62 77", "   0E     0"});
    play();
    // The four events of tick 0 are sent in file order, programs before notes. "   0+g5F127"
    // becomes channel 15, note 67, velocity 127; the channel digit is hexadecimal.
    EXPECT_EQ(said(), (Strings{"program 15 47", "program 0 0", "on 15 67 127", "on 2 72 77"}));
    EXPECT_EQ(knuty[15], 67);
    EXPECT_EQ(ksily[15], 127);
    EXPECT_EQ(knuty[2], 72);
    EXPECT_EQ(ksily[2], 77);
    calls.clear();
    play();
    // The note-off carries the velocity 10 written on its own line and not the 127 the note began
    // with. It also empties the channel's entries in knuty and ksily, while channel 2, whose
    // note-off is due at tick 2, still holds 72.
    EXPECT_EQ(said(), (Strings{"off 15 67 10"}));
    EXPECT_EQ(knuty[15], 0);
    EXPECT_EQ(ksily[15], 0);
    EXPECT_EQ(knuty[2], 72);
    // Both counters point to what comes next: two ticks are done, so tick 2 is due, and five of
    // the six events have been used.
    EXPECT_EQ(player.current_tick, 2);
    EXPECT_EQ(player.event_index, 5);
}

TEST_F(PlayfmTest, AnSEventOfModulus1Remainder0RepeatsTheTuneForEver) {
    start_fm();
    // The jump at tick 3 takes the place of a tick: the tune is 4 ticks long.
    load({"   0x     0", "   0+c50100", "   2-c50100", "   3S 10  0", "   0E     0"});
    const std::vector<int> ons = note_on_ticks(400);
    std::vector<int> every_fourth;
    // The tune runs through ticks 0 to 3, and the call that reaches the S event at 3 does nothing
    // but go back to bar 0. The next call plays tick 0 again, so the note returns at 0, 4, 8 and
    // so on.
    for (int t = 0; t < 400; t += 4) every_fourth.push_back(t);
    EXPECT_EQ(ons, every_fourth);
}

TEST_F(PlayfmTest, ATuneWithoutAJumpFallsSilentWhileTheTicksGoOn) {
    start_fm();
    load({"   0x     0", "   0+c50100", "   2-c50100", "   0E     0"});
    EXPECT_EQ(note_on_ticks(400), std::vector<int>{0});
    EXPECT_EQ(said().size(), 2u);
    // Past the last event, the tick keeps counting while the event index stays at 2, the number of
    // events stored, and no further driver calls are made.
    EXPECT_EQ(player.current_tick, 400);
    EXPECT_EQ(player.event_index, 2);
}

TEST_F(PlayfmTest, TheLoopCounterChoosesTheJumps) {
    start_fm();
    // Bar 1 plays note 60 and counts; it repeats while the count is odd. Bar 2 plays note
    // 62 and goes back to bar 1: 60 60 62 60 60 62 ...
    load({"   0x     0", "   0L1    0", "  10x     1", "   0+c50 90", "   1-c50 90", "   2L0    0",
          "   3S 21  1", "  20x     2", "   0+d50 90", "   1-d50 90", "   3S 10  1",
          "   0E     0"});
    // The first L event sets the counter to 0, and the one in bar 1 adds one each time it is
    // passed. After the first note 60 the count is 1, and 1 mod 2 = 1 repeats the bar. After the
    // second it is 2, the remainder is 0 and the tune runs on to note 62 in bar 2. The ninth note
    // comes at call 60, well within the 120.
    Strings notes;
    for (int t = 0; t < 120; ++t) {
        const std::size_t before = calls.size();
        play();
        for (std::size_t i = before; i < calls.size(); ++i)
            if (calls[i].what.rfind("on ", 0) == 0) notes.push_back(calls[i].what);
    }
    ASSERT_GE(notes.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(notes[i], i % 3 == 2 ? "on 0 62 90" : "on 0 60 90") << i;

    // A set takes the value: 7, and 7 mod 8 = 7 jumps.
    calls.clear();
    // An L digit other than 0 stores the value instead of counting. The S event then asks for
    // modulus 8 and remainder 7, which the count 7 meets, so the tune jumps from tick 1 to bar 2.
    // Note 60 at tick 2 is skipped and note 64 is the only one heard.
    load({"   0x     0", "   0L5    7", "   1S 87  2", "   2+c50 90", "  10x     2", "   0+e50 90",
          "   0E     0"});
    note_on_ticks(20);
    EXPECT_EQ(player.loop_counter, 7);
    EXPECT_EQ(said(), (Strings{"on 0 64 90"}));
}

TEST_F(PlayfmTest, AnEventBehindTheCurrentTickIsNeverPlayedAndBlocksTheRest) {
    start_fm();
    load(
        {"   0x     0", "   0+c50 90", "   5+d50 90", "   3+e50 90", "   8+f50 90", "   0E     0"});
    // The player waits at the first event not yet played until its tick comes. After tick 5 that
    // event is the one for tick 3, which has passed, so the index stops at 2 and the note at tick
    // 8 is never reached. The lines of a tune must therefore be in the order of their ticks.
    EXPECT_EQ(note_on_ticks(50), (std::vector<int>{0, 5}));
    EXPECT_EQ(player.event_index, 2);
}

TEST_F(PlayfmTest, StopPlayingSendsANoteOffForEachChannelStillHoldingItsNote) {
    start_fm();
    load({"   0x     0", "   0+G31 90", "   0+d54 33", "   0+e47100", "   1-e47100", "   2+A5F127",
          "   0E     0"});
    for (int t = 0; t < 3; ++t) play();
    calls.clear();
    stop_playing();
    // With the velocity each note was started with, then every voice off.
    EXPECT_EQ(said(), (Strings{"off 1 44 90", "off 4 62 33", "off 15 70 127", "music off"}));
    for (int ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(knuty[ch], 0) << ch;
        EXPECT_EQ(ksily[ch], 0) << ch;
    }
    EXPECT_EQ(player.playing, 0);
    // Stopped: the frames no longer tick the tune.
    const std::uint16_t tick = player.current_tick;
    for (int f = 0; f < 10; ++f) wait_vga();
    EXPECT_EQ(player.current_tick, tick);
}

TEST_F(PlayfmTest, WaitVgaReturnsAtEachRetraceAndTicksEveryTickLengthFrames) {
    start_fm();
    // A display frame of mode 0x12: 525 lines at 31 468.75 lines a second.
    const double frame_s = 525 / 31468.75;
    for (int length : {1, 2, 3, 5}) {
        SCOPED_TRACE(length);
        char t_line[16];
        // Three places for the number keep the record at its 11 characters, with the tick length
        // in columns 9-11.
        std::snprintf(t_line, sizeof t_line, "   0T   %3d", length);
        load({t_line, "   0x     0", "   0E     0"});
        // This first wait brings the test to a retrace, so the time measured below covers whole
        // frames. Bit 3 of port 0x3DA is set during the vertical retrace.
        wait_vga();
        EXPECT_TRUE(pc::inportb(0x3DA) & 0x08) << "in the retrace";
        const pc::Time start = m().now();
        const std::uint16_t tick = player.current_tick;
        const int frames = 600;
        for (int f = 0; f < frames; ++f) wait_vga();
        const double seconds = static_cast<double>(m().now() - start) / pc::kSecond;
        EXPECT_NEAR(seconds, frames * frame_s, 0.001);
        const int ticks = player.current_tick - tick;
        // One tick of tolerance, because the counting may begin partway through a tick: the wait
        // before the measurement has already used a frame. At a length of 5, 600 frames give about
        // 120 ticks.
        EXPECT_NEAR(ticks, frames / length, 1);
        EXPECT_NEAR(ticks / seconds, 1.0 / (frame_s * length), 0.06);
    }
}

TEST_F(PlayfmTest, TheStartTickLengthOf2Gives30TicksASecond) {
    start_fm();
    // There is no T line here, so the tick length is the one PlayerState starts with. Two frames a
    // tick make 59.94 / 2 = 29.97 ticks a second.
    load({"   0x     0", "   0E     0"});
    const pc::Time start = m().now();
    while (m().now() - start < 10 * pc::kSecond) wait_vga();
    EXPECT_EQ(player.tick_length, 2);
    EXPECT_NEAR(player.current_tick / 10.0, 29.97, 0.15);
}

TEST_F(PlayfmTest, FmInitReadsTheBankClearsTheCarrierLevelsAndStartsTheSynthesiser) {
    boot_card(0x240, 5);
    reset_player();
    const Bytes file = bank_bytes(800);  // longer than the bank: 768 bytes are read
    write_file("INS.INS", file);
    init_sounds();
    const std::uint32_t free_before = m().heap().bytes_free();
    ASSERT_EQ(fm_init(), 1);
    EXPECT_EQ(player.fm, 1);
    EXPECT_EQ(said(), (Strings{"init", "instrument"}));
    ASSERT_EQ(bank_given.size(), 768u);
    for (std::size_t i = 0; i < 768; ++i) {
        // In each 16-byte record, the byte at offset 3 keeps its top two bits and loses the lower
        // six, which in the synthesiser's level registers hold the attenuation. The remaining
        // bytes pass unchanged. The driver and the program's own copy in instrumenty must agree.
        const std::uint8_t want = i % 16 == 3 ? file[i] & 0xC0 : file[i];
        ASSERT_EQ(bank_given[i], want) << i;
        ASSERT_EQ(instrumenty[i], want) << i;
    }
    EXPECT_EQ(ct_io_addx, 0x240);
    EXPECT_EQ(ct_int_num, 5);
    EXPECT_EQ(wCardID, 0x0201);
    EXPECT_FALSE(melodia.is_null());
    // The difference is exactly the event store, 1600 events of 7 bytes. Nothing else that
    // fm_init() may have taken from the heap is still held once it returns.
    EXPECT_EQ(free_before - m().heap().bytes_free(), 11200u);

    calls.clear();
    fm_close();
    EXPECT_EQ(said(), Strings{"reset"});
    EXPECT_EQ(m().heap().bytes_free(), free_before);
    // Closed: a second close and a tune do nothing.
    fm_close();
    write_file("tune.not", tune({"   0x     0", "   0E     0"}));
    init_playing("tune.not");
    EXPECT_EQ(player.playing, 0);
    // Still the single reset of the first close: the second close and the tune offered afterwards
    // did not reach the driver.
    EXPECT_EQ(said(), Strings{"reset"});
}

TEST_F(PlayfmTest, AMissingOrShortBankStopsWithItsName) {
    struct Case {
        int size;  // -1: no file
        const char* problem;
    };
    // The sizes cover a missing file, an empty one and one that is a single byte short of 48 * 16
    // = 768. The missing file comes first, before this test has written any bank.
    const Case cases[] = {
        {-1, "\"INS.INS\", the instrument bank (48 records of 16 bytes): missing"},
        {0,
         "\"INS.INS\", the instrument bank (48 records of 16 bytes): too short: 768 bytes "
         "needed, the file has 0 bytes"},
        {767, ": too short: 768 bytes needed, the file has 767 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Each case boots a new machine, so the heap figure and the player state do not depend on
        // the failure before it.
        boot_card(0x220, 7);
        reset_player();
        if (c.size >= 0) write_file("INS.INS", bank_bytes(static_cast<std::size_t>(c.size)));
        init_sounds();
        const std::uint32_t free_before = m().heap().bytes_free();
        try {
            fm_init();
            ADD_FAILURE() << "accepted";
        } catch (const pc::DataFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
            EXPECT_NE(what.find("(looked for in " + data_file_places() + ")"), std::string::npos)
                << what;
        }
        EXPECT_EQ(player.fm, 0);
        // The bank is refused without a loss: whatever was allocated on the way is given back, the
        // fm flag stays 0 and the driver has not been called.
        EXPECT_EQ(m().heap().bytes_free(), free_before);
        EXPECT_TRUE(said().empty());
    }
}

TEST_F(PlayfmTest, WithoutACardTheFmFlagStaysZeroAndThePlayerDoesNothing) {
    boot_without_card();
    reset_player();
    // Both files are valid and present, so the empty list of opened files at the end shows that
    // the player did not try, and not that there was nothing to find. The log mark leaves out
    // files opened before fm_init().
    write_file("INS.INS", bank_bytes(768));
    write_file("tune.not", tune({"   0x     0", "   0+c50 90", "   0E     0"}));
    init_sounds();
    const std::size_t mark = log_mark();
    EXPECT_EQ(fm_init(), 0);
    EXPECT_EQ(player.fm, 0);
    init_playing("tune.not");
    EXPECT_EQ(player.playing, 0);
    for (int f = 0; f < 5; ++f) wait_vga();
    stop_playing();
    fm_close();
    EXPECT_TRUE(said().empty());
    EXPECT_TRUE(log_lines("file open", mark).empty()) << "neither the bank nor the tune is read";
}

TEST_F(PlayfmTest, GongPlaysFiveNotesOfInstrument1OnChannels0And1) {
    start_fm();
    gong();
    // After the two program changes, the five notes 48, 48, 52, 55 and 52 alternate between
    // channels 1 and 0. A note-off need not repeat the velocity of its note: the third and fifth
    // start with 64 and end with 80.
    const Strings expected{"program 0 1", "program 1 1", "on 1 48 64", "off 1 48 64",
                           "on 0 48 80",  "off 0 48 80", "on 1 52 64", "off 1 52 80",
                           "on 0 55 80",  "off 0 55 80", "on 1 52 64", "off 1 52 80"};
    ASSERT_EQ(said(), expected);
    // Each note held for its wait; the next note follows its note-off at once.
    const int held_ms[] = {160, 80, 80, 80, 80};
    for (int n = 0; n < 5; ++n) {
        // Calls 0 and 1 are the program changes, so note n starts at call 2 + 2n and ends at 3 +
        // 2n; the note-off before it is call 1 + 2n. For n = 4 these are 10, 11 and 9. The times
        // are virtual, which allows an exact comparison of the held length.
        const pc::Time on = calls[static_cast<std::size_t>(2 + 2 * n)].at;
        const pc::Time off = calls[static_cast<std::size_t>(3 + 2 * n)].at;
        EXPECT_EQ(off - on, held_ms[n] * pc::kMillisecond) << n;
        if (n > 0) {
            EXPECT_LT(on - calls[static_cast<std::size_t>(1 + 2 * n)].at, pc::kMillisecond);
        }
    }
}

}  // namespace
}  // namespace hurdles

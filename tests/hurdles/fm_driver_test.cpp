// The FM music driver against the emulated OPL2: the register writes of each call as the
// chip receives them through the card's ports, and the pitch of a note as the mixer
// sounds it.
#include "hurdles/fm_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio_devices.h"
#include "support/machine_fixture.h"
#include "tests/platform/audio_test_rig.h"

namespace hurdles {
namespace {

using Bank = std::array<std::uint8_t, kInstrumentCount * kInstrumentRecord>;
using Record = std::array<std::uint8_t, kInstrumentRecord>;

// The register offsets of the modulator of each voice, as the chip's manual lays them out;
// the carrier is 3 further.
constexpr std::array<int, 9> kModSlot{0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

// A steady sine: the modulator silent, the carrier at full level, held while the key is
// down, released at once.
constexpr Record kSine{0x21, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, 0x0F, 0, 0, 0x00};

// Program p of the test bank: its modulator level is p (so that the loaded program can
// be read back from the chip), every other byte distinct from the other programs'.
Record test_record(int p) {
    return {static_cast<std::uint8_t>(0x20 | (p & 0x0F)),
            static_cast<std::uint8_t>(0x30 | ((p + 1) & 0x0F)),
            static_cast<std::uint8_t>(0x40 | p),
            static_cast<std::uint8_t>(p & 1 ? 0x80 : 0x40),
            static_cast<std::uint8_t>(0xF0 | (p & 0x0F)),
            static_cast<std::uint8_t>(0xE0 | ((p + 2) & 0x0F)),
            static_cast<std::uint8_t>(0x10 + p),
            static_cast<std::uint8_t>(0x20 + p),
            static_cast<std::uint8_t>(0xFC | (p & 3)),
            static_cast<std::uint8_t>(0xF8 | ((p + 1) & 3)),
            static_cast<std::uint8_t>(0xF0 | ((p * 2) & 0x0E))};
}

Bank test_bank() {
    Bank bank{};
    for (int p = 0; p < kInstrumentCount; ++p) {
        const Record r = test_record(p);
        std::copy(r.begin(), r.end(), bank.begin() + p * kInstrumentRecord);
    }
    return bank;
}

class FmDriverTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        start(0x220);
    }
    void start(std::uint16_t port) {
        ct_io_addx = port;
        sbfd_init();
        bank_ = test_bank();
        sbfd_instrument(bank_);
    }
    std::uint8_t reg(int r) {
        return m().audio().opl().register_value(static_cast<std::uint8_t>(r));
    }
    bool keyed(int voice) { return (reg(0xB0 + voice) & 0x20) != 0; }
    // The frequency the chip makes from a voice's F-number and block.
    double voice_hz(int voice) {
        const int fnum = reg(0xA0 + voice) | (reg(0xB0 + voice) & 0x03) << 8;
        const int block = (reg(0xB0 + voice) >> 2) & 7;
        return fnum * 49716.0 / std::exp2(20 - block);
    }
    // The register writes from `mark` on, in their order.
    std::vector<std::pair<int, int>> writes(std::size_t mark = 0) {
        std::vector<std::pair<int, int>> out;
        const std::string& text = m().log().captured();
        for (std::size_t pos = mark; pos < text.size();) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            unsigned r = 0;
            unsigned v = 0;
            double ms = 0;
            if (std::sscanf(text.c_str() + pos, "%lf opl %x %x", &ms, &r, &v) == 3)
                out.emplace_back(static_cast<int>(r), static_cast<int>(v));
            pos = end + 1;
        }
        return out;
    }
    // The voice that the last key-on write since `mark` went to, or -1.
    int keyed_voice(std::size_t mark) {
        int voice = -1;
        for (auto [r, v] : writes(mark))
            if (r >= 0xB0 && r <= 0xB8 && (v & 0x20)) voice = r - 0xB0;
        return voice;
    }

    Bank bank_{};
};

static double note_hz(int n) {
    return 440.0 * std::exp2((n - 69) / 12.0);
}

TEST_F(FmDriverTest, InitClearsTheChipAndEnablesTheWaveforms) {
    EXPECT_EQ(reg(0x01), 0x20);
    for (int r = 0x02; r <= 0xF5; ++r) EXPECT_EQ(reg(r), 0) << std::hex << r;
}

TEST_F(FmDriverTest, A440IsFNumber0x244InBlock4KeyedOnInTheFirstVoice) {
    const std::size_t mark = log_mark();
    sbfd_note_on(0, 69, 127);
    const auto w = writes(mark);
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[w.size() - 2], std::make_pair(0xA0, 0x44));
    EXPECT_EQ(w.back(), std::make_pair(0xB0, 0x32));  // key on, block 4, F-number bits 8-9
}

TEST_F(FmDriverTest, NotesAcrossTheRangeGetTheFrequencyOfTheirNumber) {
    // The smallest block that holds the F-number: bit 9 of the F-number set above block 0.
    for (int note : {0, 12, 24, 36, 48, 57, 60, 61, 69, 70, 81, 96, 108, 114}) {
        SCOPED_TRACE(note);
        sbfd_note_on(0, static_cast<std::uint8_t>(note), 100);
        const int voice = keyed_voice(0);
        ASSERT_GE(voice, 0);
        // The nearest F-number: within half a step of the block.
        const int block = (reg(0xB0 + voice) >> 2) & 7;
        const double step = 49716.0 / std::exp2(20 - block);
        EXPECT_LE(std::fabs(voice_hz(voice) - note_hz(note)), step / 2 + 1e-9);
        const int fnum = reg(0xA0 + voice) | (reg(0xB0 + voice) & 0x03) << 8;
        if (block != 0) {
            EXPECT_GE(fnum, 512);
        }
        sbfd_note_off(0, static_cast<std::uint8_t>(note), 0);
    }
}

TEST_F(FmDriverTest, WritesKeepTheChipsTimingAndReachTheChipOfTheCardsPort) {
    // The chip needs 3.3 us after the address and 23 us after the data.
    sbfd_note_on(0, 60, 127);
    sbfd_note_on(1, 64, 127);
    const std::string& text = m().log().captured();
    std::vector<double> times;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        double ms = 0;
        unsigned r = 0;
        unsigned v = 0;
        if (std::sscanf(text.c_str() + pos, "%lf opl %x %x", &ms, &r, &v) == 3) times.push_back(ms);
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    ASSERT_GT(times.size(), 10u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.0263 - 1e-9) << i;

    // A card at 0x240 has its chip at 0x248/0x249 only.
    boot([](pc::MachineConfig& c) { c.sb_port = 0x240; });
    start(0x240);
    sbfd_note_on(0, 69, 127);
    EXPECT_EQ(reg(0xB0), 0x32);
}

TEST_F(FmDriverTest, ProgramChangeLoadsTheOperatorsOfTheVoiceThatPlaysTheNextNote) {
    // Nine channels with nine programs take the nine voices: each voice's operators hold
    // its channel's record, wave select in 2 bits and feedback/connection in 4.
    const std::array<int, 9> programs{5, 0, 47, 12, 33, 1, 20, 46, 9};
    for (int ch = 0; ch < 9; ++ch)
        sbfd_program_change(static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(programs[ch]));
    for (int ch = 0; ch < 9; ++ch) {
        const std::size_t mark = log_mark();
        sbfd_note_on(static_cast<std::uint8_t>(ch), 60, 127);
        ASSERT_EQ(keyed_voice(mark), ch);
    }
    for (int v = 0; v < 9; ++v) {
        SCOPED_TRACE(v);
        const Record r = test_record(programs[v]);
        const int mod = kModSlot[v];
        const int car = mod + 3;
        EXPECT_EQ(reg(0x20 + mod), r[0]);
        EXPECT_EQ(reg(0x20 + car), r[1]);
        EXPECT_EQ(reg(0x40 + mod), r[2]);
        EXPECT_EQ(reg(0x40 + car), r[3]);  // velocity 127 adds nothing
        EXPECT_EQ(reg(0x60 + mod), r[4]);
        EXPECT_EQ(reg(0x60 + car), r[5]);
        EXPECT_EQ(reg(0x80 + mod), r[6]);
        EXPECT_EQ(reg(0x80 + car), r[7]);
        EXPECT_EQ(reg(0xE0 + mod), r[8] & 3);
        EXPECT_EQ(reg(0xE0 + car), r[9] & 3);
        EXPECT_EQ(reg(0xC0 + v), r[10] & 0x0F);
    }
}

TEST_F(FmDriverTest, AChannelKeepsItsInstrumentUntilAValidProgramChange) {
    struct Step {
        int program;   // program change before the note, -1 none
        int expected;  // the program whose record the voice then holds
    };
    const Step steps[] = {{-1, 0}, {7, 7}, {48, 7}, {255, 7}, {47, 47}, {0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.program);
        if (s.program >= 0) sbfd_program_change(3, static_cast<std::uint8_t>(s.program));
        const std::size_t mark = log_mark();
        sbfd_note_on(3, 60, 127);
        const int v = keyed_voice(mark);
        ASSERT_GE(v, 0);
        EXPECT_EQ(reg(0x40 + kModSlot[v]) & 0x3F, s.expected);
        sbfd_note_off(3, 60, 0);
    }
    // Channel numbers count in four bits, as in a MIDI status byte: 19 is channel 3.
    sbfd_program_change(19, 11);
    const std::size_t mark = log_mark();
    sbfd_note_on(3, 62, 127);
    EXPECT_EQ(reg(0x40 + kModSlot[keyed_voice(mark)]) & 0x3F, 11);
}

TEST_F(FmDriverTest, VelocityAttenuatesTheCarrierOnTopOfTheInstrumentsLevel) {
    struct Case {
        int velocity;
        std::uint8_t car_level;  // the record's byte 3
        bool additive;
        std::uint8_t car_expected;
        std::uint8_t mod_expected;  // the record's modulator level is 0x45 (KSL 1, 5)
    };
    // 40 log10(127 / v) dB in 0.75 dB steps: 64 -> 16, 32 -> 32, 100 -> 6, 1 -> beyond 63.
    const Case cases[] = {
        {127, 0x00, false, 0x00, 0x45}, {64, 0x00, false, 0x10, 0x45},
        {32, 0x00, false, 0x20, 0x45},  {100, 0x00, false, 0x06, 0x45},
        {1, 0x00, false, 0x3F, 0x45},   {200, 0x00, false, 0x00, 0x45},
        {64, 0xC0, false, 0xD0, 0x45},  {64, 0x0A, false, 0x1A, 0x45},
        {32, 0x30, false, 0x3F, 0x45},  {64, 0x80, true, 0x90, 0x55},
        {127, 0x00, true, 0x00, 0x45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity);
        Record r = kSine;
        r[kModLevel] = 0x45;
        r[kCarLevel] = c.car_level;
        r[kFeedbackConnection] = c.additive ? 0x01 : 0x00;
        Bank bank{};
        std::copy(r.begin(), r.end(), bank.begin());
        sbfd_instrument(bank);
        const std::size_t mark = log_mark();
        sbfd_note_on(0, 60, static_cast<std::uint8_t>(c.velocity));
        const int v = keyed_voice(mark);
        ASSERT_GE(v, 0);
        EXPECT_EQ(reg(0x40 + kModSlot[v] + 3), c.car_expected);
        EXPECT_EQ(reg(0x40 + kModSlot[v]), c.mod_expected);
        sbfd_note_off(0, 60, 0);
    }
}

TEST_F(FmDriverTest, NoteOffKeysOffOnlyTheVoiceOfThatChannelAndNote) {
    sbfd_note_on(2, 69, 127);  // voice 0
    sbfd_note_on(5, 69, 127);  // voice 1
    sbfd_note_on(2, 72, 127);  // voice 2
    struct Step {
        int channel, note;
        std::array<bool, 3> keyed_after;
    };
    const Step steps[] = {
        {3, 69, {true, true, true}},     // another channel
        {2, 70, {true, true, true}},     // another note
        {5, 69, {true, false, true}},    //
        {5, 69, {true, false, true}},    // again: nothing left to key off
        {18, 69, {false, false, true}},  // channel 18 is channel 2
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.channel) + " " + std::to_string(s.note));
        sbfd_note_off(static_cast<std::uint8_t>(s.channel), static_cast<std::uint8_t>(s.note), 64);
        for (int v = 0; v < 3; ++v) EXPECT_EQ(keyed(v), s.keyed_after[v]) << v;
    }
    // The key-off keeps the pitch for the release: only the key bit changes.
    EXPECT_EQ(reg(0xB0), 0x12);
    // A note-on of velocity 0 is a note-off.
    sbfd_note_on(2, 72, 0);
    EXPECT_FALSE(keyed(2));
}

TEST_F(FmDriverTest, AllocatorTakesAFreeVoiceFirstThenTheOneSoundingLongest) {
    struct Step {
        bool on;
        int channel, note;
        int voice;          // the voice keyed on by a note-on
        bool was_sounding;  // it held another note, keyed off first
    };
    const Step steps[] = {
        {true, 0, 60, 0, false},
        {true, 1, 62, 1, false},
        {true, 2, 64, 2, false},
        {true, 3, 65, 3, false},
        {true, 4, 67, 4, false},
        {true, 5, 69, 5, false},
        {true, 6, 71, 6, false},
        {true, 7, 72, 7, false},
        {true, 8, 74, 8, false},
        // All nine sound: the oldest (voice 0) is taken, then the next oldest.
        {true, 9, 76, 0, true},
        {true, 10, 77, 1, true},
        // Freed voices come back, the one freed first before the one freed later.
        {false, 5, 69, -1, false},
        {false, 3, 65, -1, false},
        {true, 11, 79, 5, false},
        {true, 12, 81, 3, false},
        // The same note again on its channel retriggers its own voice.
        {true, 4, 67, 4, true},
        // Full again: the oldest sounding now is voice 2.
        {true, 13, 83, 2, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.channel) + " " + std::to_string(s.note));
        const std::size_t mark = log_mark();
        if (!s.on) {
            sbfd_note_off(static_cast<std::uint8_t>(s.channel), static_cast<std::uint8_t>(s.note),
                          0);
            continue;
        }
        sbfd_note_on(static_cast<std::uint8_t>(s.channel), static_cast<std::uint8_t>(s.note), 127);
        EXPECT_EQ(keyed_voice(mark), s.voice);
        EXPECT_NEAR(voice_hz(s.voice) / note_hz(s.note), 1.0, 0.001);
        // The voice's key writes: a key-off first when it held a note (so that the new
        // note starts its envelope again), then the key-on.
        std::vector<bool> keys;
        for (auto [r, v] : writes(mark))
            if (r == 0xB0 + s.voice) keys.push_back((v & 0x20) != 0);
        EXPECT_EQ(keys,
                  s.was_sounding ? (std::vector<bool>{false, true}) : std::vector<bool>{true});
    }
    // The taken voices' first notes no longer sound: their note-offs change nothing.
    sbfd_note_off(0, 60, 0);
    sbfd_note_off(1, 62, 0);
    for (int v : {0, 1}) EXPECT_TRUE(keyed(v)) << v;
}

TEST_F(FmDriverTest, MusicOffKeysOffEveryVoiceAndResetClearsEveryRegister) {
    for (int ch = 0; ch < 9; ++ch) sbfd_note_on(static_cast<std::uint8_t>(ch), 60 + ch, 127);
    for (int v = 0; v < 9; ++v) ASSERT_TRUE(keyed(v));
    sbfd_music_off();
    for (int v = 0; v < 9; ++v) {
        EXPECT_FALSE(keyed(v)) << v;
        EXPECT_NEAR(voice_hz(v) / note_hz(60 + v), 1.0, 0.001) << "the pitch stays for the release";
    }
    // The other entry does the same.
    sbfd_note_on(0, 60, 127);
    sbfd_off_music();
    EXPECT_FALSE(keyed(0));

    for (int ch = 0; ch < 9; ++ch) sbfd_note_on(static_cast<std::uint8_t>(ch), 60 + ch, 127);
    sbfd_reset();
    for (int r = 0x01; r <= 0xF5; ++r) EXPECT_EQ(reg(r), 0) << std::hex << r;
    // After the reset the channels are back at program 0 and every voice is free.
    sbfd_program_change(4, 9);
    sbfd_reset();
    const std::size_t mark = log_mark();
    sbfd_note_on(4, 60, 127);
    EXPECT_EQ(keyed_voice(mark), 0);
    EXPECT_EQ(reg(0x40) & 0x3F, 0);
}

// The mixer's output while a note is held, at 48 000 Hz.
class FmPitchTest : public FmDriverTest {
  protected:
    std::vector<float> sound_of(int note) {
        Bank bank{};
        std::copy(kSine.begin(), kSine.end(), bank.begin());
        sbfd_instrument(bank);
        m().audio().set_sink(&sink_);
        sbfd_note_on(0, static_cast<std::uint8_t>(note), 127);
        m().spend(1200 * pc::kMillisecond);
        m().audio().render_until(m().now());
        m().audio().set_sink(nullptr);
        // Half a second from 0.3 s after the note-on: past the attack and the mixer's delay.
        const auto all = pc::test::to_float(sink_.frames);
        return {all.end() - 24000 - 14400, all.end() - 14400};
    }
    pc::test::CollectingSink sink_;
};

TEST_F(FmPitchTest, ANoteSoundsAt440HzTimesTwoToTheDistanceFromNote69InSemitones) {
    for (int note : {33, 45, 57, 60, 64, 69, 76, 81, 88, 100}) {
        SCOPED_TRACE(note);
        boot();
        start(0x220);
        sink_.frames.clear();
        const std::vector<float> x = sound_of(note);
        EXPECT_NEAR(pc::test::zero_crossing_hz(x, 48000.0) / note_hz(note), 1.0, 0.01);
        EXPECT_GT(pc::test::tone_amplitude(x, note_hz(note), 48000.0), 0.05);
    }
}

TEST_F(FmPitchTest, ResetSilencesANoteThatIsSounding) {
    const std::vector<float> before = sound_of(69);
    ASSERT_GT(pc::test::rms(before), 0.05);
    sink_.frames.clear();
    m().audio().set_sink(&sink_);
    sbfd_reset();
    m().spend(300 * pc::kMillisecond);
    m().audio().render_until(m().now());
    m().audio().set_sink(nullptr);
    // After the mixer's delay and the fast release nothing is left.
    const auto all = pc::test::to_float(sink_.frames);
    ASSERT_GT(all.size(), 4800u);
    const std::span<const float> tail(all.data() + 4800, all.size() - 4800);
    EXPECT_LT(pc::test::rms(tail), 0.001);
}

}  // namespace
}  // namespace hurdles

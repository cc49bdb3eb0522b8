// The FM music as the build stages it ("INS.INS" and "yellowrt.not" in the run directory),
// played by the program's own player and driver on an emulated card and measured at the
// mixer's output: the tune's records, its loop, its notes ending, its level, every
// instrument sounding and falling silent, and the gong.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hurdles/fm_driver.h"
#include "hurdles/playfm.h"
#include "hurdles/reward.h"
#include "hurdles/soundm.h"
#include "platform/audio_devices.h"
#include "platform/audio_source.h"
#include "sb_fixture.h"
#include "support/run_files.h"
#include "tests/platform/audio_test_rig.h"

namespace hurdles {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr double kRate = pc::kMixRate;  // the mixer's own rate: no resampling
constexpr int kFramesPerBar = 48 * 2;   // 48 ticks of 2 display frames

using pc::testing::read_run_file;

// These are the program's globals and outlive a test. SetUp and TearDown both call this, so that
// no tick, event count or held note of one test is seen by the next.
void reset_player() {
    player = PlayerState{};
    melodia = {};
    nrl = 0;
    for (auto& k : knuty) k = 0;
    for (auto& k : ksily) k = 0;
}

// The measurements run in virtual time: a test takes an index with sample_now, lets the machine
// spend time, and then reads everything mixed since that index with sound_since.
class MusicDataTest : public testing::SbTest {
  protected:
    void SetUp() override {
        SbTest::SetUp();
        // The rate is part of the machine's configuration, so the boot comes first; the
        // initialisation and the sink below then work on the machine it leaves in m().
        boot([](pc::MachineConfig& c) { c.audio_rate = static_cast<int>(kRate); });
        testing::reset_sound_globals();
        reset_player();
        for (const char* name : {"INS.INS", "yellowrt.not"}) write_file(name, read_run_file(name));
        init_sounds();
        ASSERT_EQ(fm_init(), 1);
        m().audio().set_sink(&sink_);
    }
    void TearDown() override {
        // The sink is a member of this class and is destroyed before the base part of the fixture,
        // so the mixer has to let go of its address first.
        m().audio().set_sink(nullptr);
        fm_close();
        reset_player();
        SbTest::TearDown();
    }
    // The sound from `from` (a sample index) to now.
    std::vector<float> sound_since(std::size_t from) {
        // Mixing lags behind the virtual clock until it is asked for, so the sound is rendered up
        // to now before it is copied. An index past the end is clamped and gives an empty result.
        m().audio().render_until(m().now());
        return pc::test::to_float(std::span<const std::int16_t>(sink_.frames)
                                      .subspan(std::min(from, sink_.frames.size())));
    }
    std::size_t sample_now() {
        // Rendered first as well: otherwise sound from before this moment would be mixed later and
        // land behind the returned index.
        m().audio().render_until(m().now());
        return sink_.frames.size();
    }
    bool keyed(int voice) {
        // Bit 5 of registers 0xB0 to 0xB8 is the key-on bit of the voice. It tells whether the key
        // is down, not whether the voice is silent: a released note can still ring.
        return m().audio().opl().register_value(static_cast<std::uint8_t>(0xB0 + voice)) & 0x20;
    }

    // Collects for the whole test and is not emptied in between, so indices from sample_now stay
    // valid.
    pc::test::CollectingSink sink_;
};

double peak(std::span<const float> x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

// One line of the tune without its line end. For the kinds '+' and '-', c5 and c6 together name
// the note and c7 is the channel.
struct Record {
    int number;  // columns 0-3
    char kind, c5, c6, c7;
    int value;  // columns 8-10
};

// A number that is padded on the left is read correctly, since stoi skips leading spaces: "  2"
// gives 2. A field without a number throws, which fails the calling test.
std::vector<Record> records(const Bytes& file) {
    std::vector<Record> out;
    // Only whole records are read: of 30 bytes, those at 0 and 13 are taken and the last 4 bytes
    // are left out.
    for (std::size_t at = 0; at + 13 <= file.size(); at += 13) {
        const std::string text(file.begin() + static_cast<long>(at),
                               file.begin() + static_cast<long>(at + 11));
        out.push_back({std::stoi(text.substr(0, 4)), text[4], text[5], text[6], text[7],
                       std::stoi(text.substr(8, 3))});
    }
    return out;
}

TEST(TuneFile, RecordsOf13BytesFromATLineToAnELineInNumberedBars) {
    const Bytes file = read_run_file("yellowrt.not");
    ASSERT_FALSE(file.empty());
    // Checked before the loop, which reads up to at + 12 and would pass the end of a file with a
    // partial last record.
    ASSERT_EQ(file.size() % 13, 0u);
    for (std::size_t at = 0; at < file.size(); at += 13) {
        ASSERT_EQ(file[at + 11], '\r') << "record " << at / 13;
        ASSERT_EQ(file[at + 12], '\n') << "record " << at / 13;
    }
    const std::vector<Record> r = records(file);
    EXPECT_EQ(r.front().kind, 'T');
    EXPECT_EQ(r.front().value, 2);
    EXPECT_EQ(r.back().kind, 'E');
    int bars = 0;
    int last_start = -1;
    // The last record is left out because it is the 'E' checked above; an 'E' any earlier fails
    // the check of the kinds.
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        ASSERT_NE(std::string("T+-ILSx").find(r[i].kind), std::string::npos) << i;
        if (r[i].kind != 'x') continue;
        EXPECT_EQ(r[i].value, bars) << "bars are numbered in order";
        EXPECT_GT(r[i].number, last_start) << "each bar starts after the one before";
        last_start = r[i].number;
        ++bars;
    }
    EXPECT_LE(bars, 100);
}

// Every note ends in its own bar, on its channel, before the same note starts there again:
// nothing is left sounding at a bar's end, where the jumps are.
TEST(TuneFile, EveryNoteEndsInItsBar) {
    const std::vector<Record> r = records(read_run_file("yellowrt.not"));
    // The same note may sound on two channels at once, so the channel is part of the key.
    std::map<std::pair<char, std::string>, int> sounding;  // (channel, note) -> its record
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::string note{r[i].c5, r[i].c6};
        if (r[i].kind == 'x' || r[i].kind == 'E') {
            for (const auto& [key, at] : sounding)
                ADD_FAILURE() << "record " << at << ": note " << key.second << " on channel "
                              << key.first << " does not end in its bar";
            // Emptied after reporting, so that a stuck note is reported once and not again at each
            // later bar.
            sounding.clear();
        } else if (r[i].kind == '+') {
            EXPECT_TRUE(sounding.emplace(std::pair{r[i].c7, note}, static_cast<int>(i)).second)
                << "record " << i << " starts a note already sounding";
            EXPECT_GE(r[i].value, 1);
            EXPECT_LE(r[i].value, 127);
        } else if (r[i].kind == '-') {
            EXPECT_EQ(sounding.erase({r[i].c7, note}), 1u) << "record " << i << " ends no note";
        } else if (r[i].kind == 'S') {
            EXPECT_TRUE(sounding.empty()) << "record " << i << " jumps while notes sound";
        }
    }
}

TEST_F(MusicDataTest, TheTuneIsStoredInPlayingOrder) {
    init_playing("yellowrt.not");
    ASSERT_GT(nrl, 0);
    EXPECT_LE(nrl, 1600) << "the event store";
    // An event whose tick lies before the one ahead of it would block the rest.
    auto tick = [](int i) { return pc::peek(melodia + i * kEventSize); };
    // Equal ticks are allowed: several notes may start together.
    for (int i = 1; i < nrl; ++i) ASSERT_GE(tick(i), tick(i - 1)) << i;
    for (int bar = 0; bar <= kMaxBar; ++bar) {
        // Bars whose first event lies past the stored ones are skipped, and so are those with
        // start tick 0, which only bar 0 can really have.
        if (taktt[bar] >= nrl || (bar > 0 && takty[bar] == 0)) continue;
        EXPECT_GE(tick(taktt[bar]), takty[bar]) << bar;
    }
}

TEST_F(MusicDataTest, TheTunePlaysRoundAndRoundWithoutAStuckNoteAtAGoodLevel) {
    init_playing("yellowrt.not");
    const std::size_t start = sample_now();
    std::array<int, kFmVoices> held{};
    std::set<int> jump_targets;
    int restarts = 0;
    const int frames = 4200;  // a pass and a third of the tune
    for (int f = 0; f < frames && restarts < 2; ++f) {
        const std::uint16_t tick = player.current_tick;
        wait_vga();
        // A tick lower than that of the frame before can only come from a jump back, since playing
        // on counts upwards.
        if (player.current_tick < tick) {
            jump_targets.insert(player.current_tick);
            for (int ch = 0; ch < 16; ++ch)
                EXPECT_EQ(knuty[ch], 0) << "channel " << ch << " holds a note across a jump";
            if (player.current_tick == takty[0]) ++restarts;
        }
        // Counts the frames in a row in which the voice is found keyed; one look with the key up
        // starts the count again. The limit is 96 frames.
        for (int v = 0; v < kFmVoices; ++v) {
            held[static_cast<std::size_t>(v)] =
                keyed(v) ? held[static_cast<std::size_t>(v)] + 1 : 0;
            ASSERT_LE(held[static_cast<std::size_t>(v)], kFramesPerBar)
                << "voice " << v << " held longer than a bar at frame " << f;
        }
    }
    EXPECT_GE(restarts, 1) << "the tune starts again after its last bar";
    EXPECT_GE(jump_targets.size(), 2u) << "the repeat and the return to the start";
    const std::vector<float> playing = sound_since(start);

    // Sounding all the time, loud enough beside the samples and the speaker, never near
    // the top of the range.
    const auto bar_samples = static_cast<std::size_t>(kFramesPerBar * kRate / 59.94);
    ASSERT_GT(playing.size(), 10 * bar_samples);
    // The windows are a bar long, about 1.6 s, but begin half a bar in, so each spans a bar line
    // and a gap at a jump would lower its level.
    for (std::size_t at = bar_samples / 2; at + bar_samples <= playing.size(); at += bar_samples) {
        const std::span<const float> bar(playing.data() + at, bar_samples);
        EXPECT_GT(pc::test::rms(bar), 0.015) << "quiet at " << at / kRate << " s";
    }
    const double rms = pc::test::rms(playing);
    EXPECT_GT(rms, 0.03);
    EXPECT_LT(rms, 0.25);
    EXPECT_LT(peak(playing), 0.8);

    // Stopped, it falls silent.
    stop_playing();
    for (int v = 0; v < kFmVoices; ++v) EXPECT_FALSE(keyed(v)) << v;
    const std::size_t stop = sample_now();
    m().spend(3 * pc::kSecond);
    const std::vector<float> after = sound_since(stop);
    // Makes sure that the subtraction below cannot wrap and that at least half a second is left to
    // measure after the 2 s allowed for the release.
    ASSERT_GT(after.size(), static_cast<std::size_t>(2.5 * kRate));
    const std::span<const float> last(after.data() + static_cast<std::size_t>(2 * kRate),
                                      after.size() - static_cast<std::size_t>(2 * kRate));
    EXPECT_LT(pc::test::rms(last), 0.001);
}

TEST_F(MusicDataTest, EveryInstrumentSoundsAndFallsSilentAfterItsNoteOff) {
    for (int program = 0; program < kInstrumentCount; ++program) {
        SCOPED_TRACE(program);
        // Comes before the note-on because a voice gets its channel's instrument when a note
        // starts.
        sbfd_program_change(0, static_cast<std::uint8_t>(program));
        const std::size_t on = sample_now();
        sbfd_note_on(0, 60, 100);
        m().spend(500 * pc::kMillisecond);
        sbfd_note_off(0, 60, 100);
        m().spend(3500 * pc::kMillisecond);
        const std::vector<float> x = sound_since(on);
        ASSERT_GE(x.size(), static_cast<std::size_t>(3.9 * kRate));
        // Its loudest 20 ms while held (the percussive ones are short).
        double loudest = 0;
        const auto window = static_cast<std::size_t>(0.02 * kRate);
        // The level is taken per window because an average over the whole half second would hide a
        // short stroke: 20 ms at 0.1 and then silence would come to 0.1 * sqrt(20 / 500) = 0.02.
        for (std::size_t at = 0; at + window <= static_cast<std::size_t>(0.5 * kRate); at += window)
            loudest =
                std::max(loudest, pc::test::rms(std::span<const float>(x.data() + at, window)));
        // From 3.4 s to 3.9 s after the note-on, so each instrument has 2.9 s from its note-off to
        // die away, and the next one starts from silence.
        const std::span<const float> end(x.data() + static_cast<std::size_t>(3.4 * kRate),
                                         static_cast<std::size_t>(0.5 * kRate));
        EXPECT_GT(loudest, 0.02);
        EXPECT_LT(peak(std::span<const float>(x.data(), static_cast<std::size_t>(0.5 * kRate))),
                  0.5);
        EXPECT_LT(pc::test::rms(end), 0.001);
    }
}

TEST_F(MusicDataTest, TheGongRingsAndFadesOut) {
    const std::size_t start = sample_now();
    gong();
    const std::vector<float> ringing = sound_since(start);
    ASSERT_GT(ringing.size(), static_cast<std::size_t>(0.45 * kRate));
    // Each of the five notes sounds.
    std::size_t at = static_cast<std::size_t>(0.01 * kRate);
    // Adding up the held times puts the looks at 0.01, 0.17, 0.25, 0.33 and 0.41 s, each shortly
    // after a note begins.
    for (double held_s : {0.16, 0.08, 0.08, 0.08, 0.08}) {
        const std::span<const float> note(ringing.data() + at,
                                          static_cast<std::size_t>(0.05 * kRate));
        EXPECT_GT(pc::test::rms(note), 0.02) << at / kRate;
        at += static_cast<std::size_t>(held_s * kRate);
    }
    // Taken once gong has returned, so what follows is only the release of its notes.
    const std::size_t end = sample_now();
    m().spend(3 * pc::kSecond);
    const std::vector<float> after = sound_since(end);
    EXPECT_GT(
        pc::test::rms(std::span<const float>(after.data(), static_cast<std::size_t>(0.2 * kRate))),
        0.005)
        << "it rings on after the last note-off";
    const std::span<const float> last(after.data() + static_cast<std::size_t>(2.5 * kRate),
                                      after.size() - static_cast<std::size_t>(2.5 * kRate));
    EXPECT_LT(pc::test::rms(last), 0.001);
}

}  // namespace
}  // namespace hurdles

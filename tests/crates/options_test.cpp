// The option screen of crates driven through the emulated keyboard (keys typed ahead into
// the BIOS buffer, then the screen reads them), its value boxes, and the run around it:
// the intro ended by Space or Esc, the option screen, the farewell scene.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "crates/frame.h"
#include "game_fixture.h"
#include "support/option_keys.h"

namespace crates::testing {
namespace {

class OptionsTest : public CratesTest {
  protected:
    void SetUp() override {
        CratesTest::SetUp();
        wczytanie_fontu();
    }
};

struct Settings {
    std::int16_t rodzaj, tempo, ilprob;
    bool operator==(const Settings&) const = default;

    void put() const {
        crates::rodzaj = rodzaj;
        crates::tempo = tempo;
        crates::ilprob = ilprob;
    }
    static Settings now() { return {crates::rodzaj, crates::tempo, crates::ilprob}; }
};

TEST_F(OptionsTest, EveryKeyOfEveryRowAsTheTableSays) {
    constexpr std::uint8_t U = kScanUp, D = kScanDown, L = kScanLeft, R = kScanRight,
                           E = kScanEnter, X = kScanEsc;
    const pc::testing::OptionKeys<Settings> cases[] = {
        {"Enter at once: FIGURY 1, WOLNE, one pass", {0, 0, 1}, {E}, {0, 0, 1}, '1'},
        {"Enter returns the kind set before", {4, 1, 2}, {E}, {4, 1, 2}, '5'},
        {"Esc returns 27 and keeps what was changed", {0, 0, 1}, {R, X}, {1, 0, 1}, 27},
        {"Right: the next kind", {0, 0, 1}, {R, E}, {1, 0, 1}, '2'},
        {"Right on STRZAMKI shows FIGURY 1", {5, 0, 1}, {R, E}, {0, 0, 1}, '1'},
        {"Left on FIGURY 1 shows STRZAMKI", {0, 0, 1}, {L, E}, {5, 0, 1}, '6'},
        {"tempo up", {0, 0, 1}, {D, R, E}, {0, 1, 1}, '1'},
        {"tempo wraps from SZYBKIE to WOLNE", {0, 2, 1}, {D, R, E}, {0, 0, 1}, '1'},
        {"Left on WOLNE shows SZYBKIE", {0, 0, 1}, {D, L, E}, {0, 2, 1}, '1'},
        {"passes up", {0, 0, 1}, {D, D, R, E}, {0, 0, 2}, '1'},
        {"passes wrap from 3 to 1", {0, 0, 3}, {D, D, R, E}, {0, 0, 1}, '1'},
        {"Left on 1 shows 3", {0, 0, 1}, {D, D, L, E}, {0, 0, 3}, '1'},
        {"Up on row 0 goes to row 2", {0, 0, 1}, {U, R, E}, {0, 0, 2}, '1'},
        {"Down on row 2 goes to row 0", {0, 0, 1}, {D, D, D, R, E}, {1, 0, 1}, '2'},
        {"the kind shown last is started from another row",
         {0, 0, 1},
         {R, R, D, R, D, L, E},
         {2, 1, 3},
         '3'},
        {"another key changes nothing", {0, 0, 1}, {kScanA, kScanSpace, E}, {0, 0, 1}, '1'},
    };
    pc::testing::check_option_keys<Settings>(
        cases, [this](std::initializer_list<std::uint8_t> keys) { type(keys); }, first_screen);
}

TEST_F(OptionsTest, AnotherKeyBeeps) {
    type({kScanA, kScanEnter});
    const std::size_t from = m().log().captured().size();
    first_screen();
    EXPECT_NE(log_since(from).find("speaker on"), std::string::npos);
}

// Coming back from a game kind, the screen shows the values chosen before and the markers
// stand on row 0 again: Right then changes the kind, not the row left last time.
TEST_F(OptionsTest, TheMarkersStartOnRowZeroEveryTime) {
    type({kScanDown, kScanRight, kScanEnter});
    EXPECT_EQ(first_screen(), '1');
    EXPECT_EQ(tempo, 1);
    type({kScanRight, kScanEnter});
    EXPECT_EQ(first_screen(), '2');
    EXPECT_EQ(Settings::now(), (Settings{1, 1, 1}));
}

// The screen is entered and left dark; while it shows, the three value boxes carry their
// bevel on a light cyan box over the cyan rows, and the chosen value's text is drawn.
TEST_F(OptionsTest, DrawsTheValueBoxesAndFadesOut) {
    // The boxes as they are at the end of the screen: read them before the fade-out
    // blackens the palette (the planes keep the picture).
    type({kScanEnter});
    first_screen();
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const int y0 = 105 + 105 * r, y1 = 164 + 105 * r;
        EXPECT_EQ(pixel(360, y0), 0);
        EXPECT_EQ(pixel(599, y1), 0);
        EXPECT_EQ(pixel(361, y0 + 1), 8);
        EXPECT_EQ(pixel(362, y0 + 2), 7);
        EXPECT_EQ(pixel(597, y1 - 2), 7);
        EXPECT_EQ(pixel(590, y0 + 5), 11) << "inside the value box";
        EXPECT_GT(count_colour(376, y0 + 3, 590, y1 - 3, 14), 0) << "the value's text";
    }
    EXPECT_EQ(pixel(340, 100), 3) << "the rows' background";
    for (int i = 0; i < 64; ++i) EXPECT_EQ(m().vga().dac_entry(i), pc::VgaDac::Entry{}) << i;
}

TEST_F(OptionsTest, EachValueHasItsOwnText) {
    // Every value of a row gives a different picture of its box; a value outside the
    // range gives the empty box.
    struct Row {
        std::int16_t* value;
        void (*draw)();
        int first, last, y0;
    };
    const Row rows[] = {{&rodzaj, pisz_rodzaj_gry, 0, 5, 105},
                        {&tempo, pisz_tempo_gry, 0, 2, 210},
                        {&ilprob, pisz_liczbe_p, 1, 3, 315}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y0);
        const auto picture = [&] {
            std::vector<std::uint8_t> p;
            for (int y = row.y0; y < row.y0 + 60; ++y)
                for (int x = 360; x < 600; ++x) p.push_back(pixel(x, y));
            return p;
        };
        std::vector<std::vector<std::uint8_t>> seen;
        for (int v = row.first; v <= row.last; ++v) {
            *row.value = static_cast<std::int16_t>(v);
            row.draw();
            const auto p = picture();
            for (const auto& q : seen) EXPECT_NE(p, q) << v;
            seen.push_back(p);
        }
        *row.value = static_cast<std::int16_t>(row.last + 1);
        row.draw();
        EXPECT_EQ(count_colour(363, row.y0 + 3, 596, row.y0 + 56, 11), 234 * 54) << "the empty box";
        *row.value = static_cast<std::int16_t>(row.first);
    }
}

// The whole run: the intro ends on Space or on Esc alike and only the intro ends; the
// option screen follows and takes its keys; Esc there brings the farewell scene, which
// ends on any key. Every vector is put back.
TEST_F(OptionsTest, TheIntroEndsWithSpaceOrEscAndTheOptionScreenFollows) {
    for (std::uint8_t ending : {kScanSpace, kScanEsc}) {
        SCOPED_TRACE(static_cast<int>(ending));
        std::vector<Stage> stages;
        long options_frames = 0;
        std::uint8_t held = 0;
        long intro_frames = 0;
        bool farewell_key = false;
        const pc::Isr bios_keyboard = m().get_vector(9);
        every_frame([&](pc::Time) {
            if (stages.empty() || stages.back() != stage) stages.push_back(stage);
            if (held != 0) {
                key_up(held);
                held = 0;
                return;
            }
            // Two seconds into the intro's animation (its keyboard handler installed).
            if (stage == Stage::kIntro && m().get_vector(9) != bios_keyboard &&
                ++intro_frames == 120)
                held = ending;
            // The option screen is left only by the Esc pressed here, long after the
            // intro's key.
            if (stage == Stage::kOptions && ++options_frames == 90) held = kScanEsc;
            if (stage == Stage::kFarewell && !farewell_key) {
                held = kScanA;
                farewell_key = true;
            }
            if (held != 0) key_down(held);
        });
        gra();
        stop_hook();
        const std::vector<Stage> expected = {Stage::kIntro, Stage::kOptions, Stage::kFarewell};
        EXPECT_EQ(stages, expected);
        EXPECT_GE(options_frames, 90);
        EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
        EXPECT_FALSE(m().exit_report().speaker_sounding);
        // The farewell scene is left on screen, faded in.
        EXPECT_NE(m().vga().dac_entry(15), pc::VgaDac::Entry{});
        boot();
        prepare();
        wczytanie_fontu();
    }
}

}  // namespace
}  // namespace crates::testing

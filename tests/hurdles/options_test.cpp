// The options screen of hurdles driven through the emulated keyboard: keys typed ahead
// into the BIOS buffer, then the screen runs, reads them and returns its choice.
#include "hurdles/options.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "common/draw.h"
#include "platform/vga.h"
#include "support/hurdles_fixture.h"
#include "support/option_keys.h"

namespace hurdles::testing {
namespace {

class OptionsTest : public HurdlesTest {
  protected:
    void SetUp() override {
        HurdlesTest::SetUp();
        wczytanie_fontu();
    }
};

// The six globals the screen edits, as one value that a case can set, read back and compare. The
// members carry the globals' own names, so inside the struct a bare `tempo` is the member and
// `hurdles::tempo` the global. Since all six are std::int16_t, a swapped pair in a brace list
// compiles without complaint: {0, 1, 2, 7, 1, 1} must stay in the order rodzaj, tempo, ilemin,
// ilemax, jestg, jestd.
struct Settings {
    std::int16_t rodzaj, tempo, ilemin, ilemax, jestg, jestd;
    bool operator==(const Settings&) const = default;

    void put() const {
        hurdles::rodzaj = rodzaj;
        hurdles::tempo = tempo;
        hurdles::ilemin = ilemin;
        hurdles::ilemax = ilemax;
        hurdles::jestg = jestg;
        hurdles::jestd = jestd;
    }
    static Settings now() {
        return {hurdles::rodzaj, hurdles::tempo, hurdles::ilemin,
                hurdles::ilemax, hurdles::jestg, hurdles::jestd};
    }
};

TEST_F(OptionsTest, EveryKeyOfEveryRowAsTheTableSays) {
    constexpr std::uint8_t U = kScanUp, D = kScanDown, L = kScanLeft, R = kScanRight,
                           E = kScanEnter, X = kScanEsc;
    // Each case gives the settings before, the keys, the settings after and the result, which is
    // rodzaj + 1 for Enter and 27 for Esc. Rows 0 to 3 are rodzaj, tempo, ilemin and ilemax. With
    // {0, 1, 4, 4, 1, 1}, two Downs reach row 2 and Right makes ilemin 5, which pulls ilemax to 5.
    // CIAGLA leaves the fence flags alone, so Left from PROSTA 1 keeps 1, 1, while three Rights
    // arrive with the 0, 0 of PROSTA 3.
    const pc::testing::OptionKeys<Settings> cases[] = {
        {"Enter at once returns the preset kind", {0, 1, 2, 7, 1, 1}, {E}, {0, 1, 2, 7, 1, 1}, 1},
        {"preset result of a later kind", {2, 1, 2, 7, 0, 0}, {E}, {2, 1, 2, 7, 0, 0}, 3},
        {"Esc returns 27 and keeps the values", {1, 2, 3, 5, 1, 0}, {R, X}, {2, 2, 3, 5, 0, 0}, 27},
        {"Right: PROSTA 2 hides the lower fences",
         {0, 1, 2, 7, 1, 1},
         {R, E},
         {1, 1, 2, 7, 1, 0},
         2},
        {"Right twice: PROSTA 3 hides both", {0, 1, 2, 7, 1, 1}, {R, R, E}, {2, 1, 2, 7, 0, 0}, 3},
        {"CIAGLA keeps the fences of the kind before",
         {0, 1, 2, 7, 1, 1},
         {R, R, R, E},
         {3, 1, 2, 7, 0, 0},
         4},
        {"Right on CIAGLA wraps to PROSTA 1", {3, 1, 2, 7, 0, 0}, {R, E}, {0, 1, 2, 7, 1, 1}, 1},
        {"Left on PROSTA 1 wraps to CIAGLA", {0, 1, 2, 7, 1, 1}, {L, E}, {3, 1, 2, 7, 1, 1}, 4},
        {"tempo toggles with Right", {0, 1, 2, 7, 1, 1}, {D, R, E}, {0, 2, 2, 7, 1, 1}, 1},
        {"tempo toggles with Left", {0, 2, 2, 7, 1, 1}, {D, L, E}, {0, 1, 2, 7, 1, 1}, 1},
        {"least accents up", {0, 1, 2, 7, 1, 1}, {D, D, R, R, E}, {0, 1, 4, 7, 1, 1}, 1},
        {"least accents above the greatest drags it up",
         {0, 1, 4, 4, 1, 1},
         {D, D, R, E},
         {0, 1, 5, 5, 1, 1},
         1},
        {"least accents stop at 7", {0, 1, 7, 7, 1, 1}, {D, D, R, E}, {0, 1, 7, 7, 1, 1}, 1},
        {"least accents stop at 2", {0, 1, 2, 7, 1, 1}, {D, D, L, E}, {0, 1, 2, 7, 1, 1}, 1},
        {"greatest accents down", {0, 1, 2, 7, 1, 1}, {U, L, L, E}, {0, 1, 2, 5, 1, 1}, 1},
        {"greatest below the least drags it down",
         {0, 1, 5, 5, 1, 1},
         {U, L, E},
         {0, 1, 4, 4, 1, 1},
         1},
        {"greatest accents stop at 7", {0, 1, 2, 7, 1, 1}, {U, R, E}, {0, 1, 2, 7, 1, 1}, 1},
        {"greatest accents stop at 2", {0, 1, 2, 2, 1, 1}, {U, L, E}, {0, 1, 2, 2, 1, 1}, 1},
        {"Up from row 0 wraps to row 3", {0, 1, 2, 7, 1, 1}, {U, L, E}, {0, 1, 2, 6, 1, 1}, 1},
        {"Down from row 3 wraps to row 0", {0, 1, 2, 7, 1, 1}, {U, D, R, E}, {1, 1, 2, 7, 1, 0}, 2},
        {"another key changes nothing", {0, 1, 2, 7, 1, 1}, {kScanA, E}, {0, 1, 2, 7, 1, 1}, 1},
        {"the kind shown last is started from another row",
         {0, 1, 2, 7, 1, 1},
         {R, D, D, E},
         {1, 1, 2, 7, 1, 0},
         2},
    };
    pc::testing::check_option_keys<Settings>(
        cases, [this](std::initializer_list<std::uint8_t> keys) { type(keys); }, wybor);
}

// The screen is entered and left dark; while it shows, the value boxes carry their bevel
// and the background of the rows is green.
TEST_F(OptionsTest, DrawsTheBoxesOverAGreenBackgroundAndFadesOut) {
    // Enter waits in the keyboard buffer before the screen starts, so wybor() finds its way out
    // without a second party. What follows examines what it left in video memory.
    type({kScanEnter});
    wybor();
    pc::Vga& vga = m().vga();
    EXPECT_EQ(vga.pixel(340, 200), 2) << "background between the label boxes and the values";
    // The four boxes repeat every 80 rows, so the last one starts at 90 + 240 = 330. The first
    // three probes walk diagonally inward from the corner, one pixel a step, and meet the bevel's
    // colours 0, 8 and 7.
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(vga.pixel(360, 90 + 80 * r), 0);
        EXPECT_EQ(vga.pixel(361, 91 + 80 * r), 8);
        EXPECT_EQ(vga.pixel(362, 92 + 80 * r), 7);
        EXPECT_EQ(vga.pixel(590, 140 + 80 * r), 11) << "inside the value box";
    }
    // The fade works on the palette, not on the pixels: that is why the colour numbers above can
    // still be read after the screen has gone dark, and why darkness is checked here in the DAC
    // entries.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(vga.dac_entry(i), pc::VgaDac::Entry{}) << i;
}

// The pixels inside the bevel of the game kind's value box (row 0).
std::vector<std::uint8_t> kind_box(pc::Vga& vga) {
    // Starts one pixel inside the bevel, whose innermost line was found at 362, 92. The 54 rows of
    // 234 pixels are stored top to bottom, so two results can be compared position by position.
    std::vector<std::uint8_t> pixels;
    for (int y = 93; y <= 146; ++y)
        for (int x = 363; x <= 596; ++x) pixels.push_back(vga.pixel(x, y));
    return pixels;
}

// The fourth kind is written in capitals like the other three: its box holds "CIĄGŁA" as
// the large font draws it (Mazovia 0x8F and 0x9C), not the small letters ą and ł.
TEST_F(OptionsTest, TheFourthKindIsWrittenInCapitalLetters) {
    type({kScanRight, kScanRight, kScanRight, kScanEnter});
    // Three Rights give kind 4 when the screen starts on the first kind. Another starting kind
    // would show another text, so the test stops here before it compares pixels.
    ASSERT_EQ(wybor(), 4);
    pc::Vga& vga = m().vga();
    // Taken before `drawn` is called, because that lambda paints over the same box and the
    // screen's own text would be lost.
    const auto shown = kind_box(vga);

    // Draws a reference text where the screen wrote its own. The box is cleared first, or the
    // strokes of the earlier text would stay under the new one. Position, size and colours must
    // match those of wybor(), since the comparison is pixel by pixel.
    const auto drawn = [&](const char* text) {
        block(45, 90, 74, 149, 11, svscreen);
        pisz_2k(376, 134, text, 2, 14, 4);
        return kind_box(vga);
    };
    // The literal is split before the final A because a hexadecimal escape takes in every
    // hexadecimal digit that follows: \x9CA would be one character out of range. \x8FG needs no
    // split, as G is not such a digit.
    const auto capitals = drawn(
        "CI\x8FG\x9C"
        "A");
    const auto small_letters = drawn(
        "CI\x86G\x92"
        "A");
    // Guards the comparison below: if the font drew both spellings alike, a match with the
    // capitals would prove nothing.
    ASSERT_TRUE(capitals != small_letters) << "the font must tell \"Ą\", \"Ł\" from \"ą\", \"ł\"";
    EXPECT_TRUE(shown == capitals)
        << (shown == small_letters ? "the box shows \"CIąGłA\"" : "the box shows another text");
}

}  // namespace
}  // namespace hurdles::testing

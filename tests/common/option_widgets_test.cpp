// The option-screen widgets of hurdles and crates: key folding, the arrow marks, the
// banners and the label frames, drawn with a small synthetic font.
#include "common/option_widgets.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "platform/vga.h"
#include "support/machine_fixture.h"

namespace {

// The layout each program's options screen is drawn to.
struct Layout {
    // Reference rows of the arrow pairs, one per selection that strzalki accepts. The tests take
    // its size as the first selection out of range.
    std::vector<int> arrow_rows;
    std::vector<std::pair<int, int>> frames;  // top and bottom row
    // Indexed by the same frame number as frames and labels, so the three need equal lengths.
    std::vector<int> label_rows;
    std::vector<std::string> labels;
    // Colour of both layers of an unselected pair. The wipe tests paint the whole background with
    // it, so such a pair vanishes into it.
    std::uint8_t unselected;
};
#if defined(PC_VARIANT_HURDLES)
// Four arrow rows but three labelled frames. The frames lie 80 rows apart, and the fourth arrow
// row, 374, is not covered by any of them.
const Layout kLayout = {{134, 214, 294, 374},
                        {{90, 149}, {170, 229}, {250, 309}},
                        {134, 214, 294},
                        {"RODZAJ GRY", "TEMPO GRY", "AKCENTY"},
                        2};
#else
// The last label is split after \xA3 because a hex escape takes in every hex digit that follows,
// and B is one.
const Layout kLayout = {{149, 254, 359},
                        {{105, 164}, {210, 269}, {315, 374}},
                        {149, 254, 359},
                        {"RODZAJ GRY", "TEMPO GRY",
                         "LICZBA PR\xA3"
                         "B"},
                        3};
#endif

// A font24.2kf image with three records, all 1 byte wide, 10 rows high, rising 10 rows
// above the reference row, advancing 10 pixels: '>' (layer 1 the left half, layer 2
// pixels 2-3), '<' (layer 1 the right half, layer 2 pixels 4-5) and, for every other code,
// a full block (layer 1) with pixels 2-5 in layer 2.
constexpr int kGlyphRows = 10;
constexpr int kAdvance = 10;

// Builds the font in place: 256 two-byte offsets, low byte first, then the records from byte 512.
// An offset counts from byte 512, not from the start of the font.
void load_synthetic_font() {
    std::memset(font_2k, 0, kFont2kSize);
    auto record = [](std::size_t at, std::uint8_t layer1, std::uint8_t layer2) {
        // A record is four header bytes, then all rows of layer 1, then all rows of layer 2.
        std::uint8_t* r = font_2k + 512 + at;
        r[0] = 1;
        r[1] = kGlyphRows;
        r[2] = kGlyphRows;
        r[3] = kAdvance;
        std::memset(r + 4, layer1, kGlyphRows);
        std::memset(r + 4 + kGlyphRows, layer2, kGlyphRows);
    };
    // 4 + 2 * 10 = 24 bytes, which puts the three records at offsets 0, 24 and 48.
    constexpr std::size_t kRecord = 4 + 2 * kGlyphRows;
    record(0, 0xFF, 0x3C);
    record(kRecord, 0xF0, 0x30);
    record(2 * kRecord, 0x0F, 0x0C);
    // The space also points at the block, so a space looked up as a glyph would light pixels that
    // the tests expect to be blank.
    for (int c = 0; c < 256; ++c) {
        std::uint16_t off = 0;
        if (c == '>') off = kRecord;
        if (c == '<') off = 2 * kRecord;
        font_2k[2 * c] = static_cast<std::uint8_t>(off);
        font_2k[2 * c + 1] = static_cast<std::uint8_t>(off >> 8);
    }
}

// The rightmost pixel that `text` drawn from x lights with the synthetic font.
int text_right_edge(int x, const std::string& text, int spacing) {
    // Stays at x if nothing is drawn. Trailing spaces do not move it, since it is set by glyphs
    // alone.
    int right = x;
    for (char c : text) {
        // A space moves on by 15 with no spacing added, unlike a glyph, which moves by its advance
        // plus the spacing.
        if (c == ' ') {
            x += 15;
            continue;
        }
        // The '>' lights its left half only, so it ends at offset 3. "KONIEC - <Esc>" from 120
        // with spacing 4 has its '>' at 304 and its right edge at 307.
        right = x + (c == '>' ? 3 : 7);
        x += kAdvance + spacing;
    }
    return right;
}

class WidgetTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        pc::bios_set_mode(0x12);
        load_synthetic_font();
        set_unexpected_key_sound(nullptr);
    }
    void TearDown() override {
        set_unexpected_key_sound(nullptr);
        MachineTest::TearDown();
    }
    void paint(std::uint8_t colour) {
        for (int p = 0; p < 4; ++p)
            for (int off = 0; off < pc::Vga::kVisibleBytes; ++off)
                m().vga().set_plane_byte(p, static_cast<std::uint16_t>(off),
                                         (colour >> p) & 1 ? 0xFF : 0x00);
    }
    std::uint8_t px(int x, int y) { return m().vga().pixel(x, y); }
    std::uint64_t screen() { return m().vga().state_hash(); }
    // Asserts the colours of the arrow pair of a row (first layer, second layer).
    void expect_arrows(int y, std::uint8_t c1, std::uint8_t c2, std::uint8_t bg) {
        for (int row : {y - kGlyphRows, y - 1}) {
            SCOPED_TRACE(row);
            EXPECT_EQ(px(328, row), c1);
            EXPECT_EQ(px(330, row), c2);
            EXPECT_EQ(px(332, row), bg);
            EXPECT_EQ(px(327, row), bg);
            EXPECT_EQ(px(613, row), bg);
            EXPECT_EQ(px(614, row), c2);
            EXPECT_EQ(px(616, row), c1);
            EXPECT_EQ(px(617, row), c1);
            EXPECT_EQ(px(618, row), bg);
        }
        EXPECT_EQ(px(328, y), bg);
        EXPECT_EQ(px(328, y - kGlyphRows - 1), bg);
    }
    // Asserts a three-line bevel (0 outside, 8, 7 inside) and the fill inside it.
    void expect_bevel(int x0, int y0, int x1, int y1, std::uint8_t fill) {
        const int mx = (x0 + x1) / 2;
        const int my = (y0 + y1) / 2;
        const std::uint8_t colours[4] = {0, 8, 7, fill};
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(px(mx, y0 + d), colours[d]);
            EXPECT_EQ(px(mx, y1 - d), colours[d]);
            EXPECT_EQ(px(x0 + d, my), colours[d]);
            EXPECT_EQ(px(x1 - d, my), colours[d]);
            EXPECT_EQ(px(x0 + d, y0 + d), colours[d]);
            EXPECT_EQ(px(x1 - d, y1 - d), colours[d]);
        }
    }
};

TEST_F(WidgetTest, SelectedRowShowsTwoColourArrowsAndTheOthersTheUnselectedColour) {
    // Colour 9 differs from both arrow colours and from the unselected colour, so every layer
    // stands out from the background.
    paint(9);
    strzalki(1);
    for (std::size_t i = 0; i < kLayout.arrow_rows.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 1)
            expect_arrows(kLayout.arrow_rows[i], 12, 0, 9);
        else
            expect_arrows(kLayout.arrow_rows[i], kLayout.unselected, kLayout.unselected, 9);
    }
}

TEST_F(WidgetTest, MovingTheSelectionWipesTheOldArrows) {
    // With the background in the unselected colour, a pair that has been redrawn as unselected
    // cannot be told from an empty row.
    const std::uint8_t bg = kLayout.unselected;
    paint(bg);
    const std::uint64_t empty = screen();
    const int last = static_cast<int>(kLayout.arrow_rows.size()) - 1;
    strzalki(0);
    expect_arrows(kLayout.arrow_rows[0], 12, 0, bg);
    strzalki(last);
    expect_arrows(kLayout.arrow_rows[0], bg, bg, bg);
    expect_arrows(kLayout.arrow_rows[last], 12, 0, bg);
    for (int row = 1; row < last; ++row) expect_arrows(kLayout.arrow_rows[row], bg, bg, bg);
    // Drawn twice with the same row: nothing changes.
    const std::uint64_t once = screen();
    strzalki(last);
    EXPECT_EQ(screen(), once);
    // Guards the comparison above: it would also hold if strzalki drew nothing at all.
    EXPECT_NE(once, empty);
}

TEST_F(WidgetTest, RowOutsideTheRangeLeavesNoArrow) {
    const std::uint8_t bg = kLayout.unselected;
    paint(bg);
    const std::uint64_t empty = screen();
    // Just below the range, just past its end, and far outside it.
    for (int sel : {-1, static_cast<int>(kLayout.arrow_rows.size()), 99}) {
        SCOPED_TRACE(sel);
        // Draws a visible pair first, so the call with the bad row has something to wipe and
        // cannot pass by doing nothing.
        strzalki(0);
        strzalki(sel);
        EXPECT_EQ(screen(), empty);
    }
}

TEST_F(WidgetTest, BannersFillTheTopAndBottomBands) {
    paint(2);
    pisz_tytul();
    expect_bevel(0, 0, 639, 59, 11);
    expect_bevel(0, 420, 639, 479, 11);
    // Rows 60 and 419 are the first ones outside the two 60-row bands and must keep the painted
    // colour.
    for (int x : {0, 100, 639}) {
        EXPECT_EQ(px(x, 60), 2);
        EXPECT_EQ(px(x, 419), 2);
    }
    // The texts at x = 120 on the reference rows 44 and 464, spacing 4, colours 0 and 12.
    const struct {
        int y;
        std::string text;
    } texts[] = {{44, "START - <Enter>"}, {464, "KONIEC - <Esc>"}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const int top = t.y - kGlyphRows;
        // Samples around the first letter: blank to its left, layer 1 at its edge, layer 2 from
        // its third pixel, and blank on the rows just outside its height.
        EXPECT_EQ(px(119, top), 11);
        EXPECT_EQ(px(120, top), 0);
        EXPECT_EQ(px(122, top), 12);
        EXPECT_EQ(px(121, t.y - 1), 0);
        EXPECT_EQ(px(120, t.y), 11);
        EXPECT_EQ(px(120, top - 1), 11);
        // '<' is the third character: a space and '-' and a space come before it.
        const int after_dash = 120 + 5 * 14 + 15 + 14 + 15;
        // after_dash allows for five letters, so it fits START alone: 120 + 70 + 15 + 14 + 15 =
        // 234. KONIEC has six letters.
        if (t.text[0] == 'S') {
            EXPECT_EQ(px(after_dash + 4, top), 12);  // '<' layer 2
            EXPECT_EQ(px(after_dash, top), 11);      // its left half is empty
        }
        const int right = text_right_edge(120, t.text, 4);
        // Both texts end in '>', whose last lit pixel belongs to layer 2. One pixel further the
        // fill must return, which fixes the total width and so the advances and spacing.
        EXPECT_NE(px(right, top), 11);
        EXPECT_EQ(px(right + 1, top), 11);
    }
}

TEST_F(WidgetTest, LabelFramesWithTheirLabels) {
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // Repainting for every frame removes the previous one; otherwise the check that the other
        // frames are absent would fail.
        paint(5);
        ramka_opcji(n);
        const auto [top, bottom] = kLayout.frames[n];
        expect_bevel(16, top, 319, bottom, 11);
        // One pixel outside each of the four sides, where the painted colour must survive.
        EXPECT_EQ(px(15, top), 5);
        EXPECT_EQ(px(320, bottom), 5);
        EXPECT_EQ(px(100, top - 1), 5);
        EXPECT_EQ(px(100, bottom + 1), 5);
        // The other frames are not drawn.
        for (int other = 0; other < 3; ++other)
            if (other != n) {
                // Five rows below a frame's top lies inside its fill and above its label, so a
                // frame drawn there would show 11.
                EXPECT_EQ(px(100, kLayout.frames[other].first + 5), 5);
            }

        // The label at x = 32 on its reference row, spacing 2, colours 15 and 4.
        const int y = kLayout.label_rows[n];
        EXPECT_EQ(px(31, y - kGlyphRows), 11);
        EXPECT_EQ(px(32, y - kGlyphRows), 15);
        EXPECT_EQ(px(34, y - kGlyphRows), 4);
        // The block's last column is outside layer 2, so it keeps the first colour down to the
        // bottom row.
        EXPECT_EQ(px(39, y - 1), 15);
        EXPECT_EQ(px(32, y), 11);
        // With spacing 2 the glyphs are 12 apart: "AKCENTY" puts its seventh at 32 + 72 = 104 and
        // ends at 111.
        const int right = text_right_edge(32, kLayout.labels[n], 2);
        EXPECT_EQ(px(right, y - kGlyphRows), 15);
        EXPECT_EQ(px(right + 1, y - kGlyphRows), 11);
    }
}

TEST_F(WidgetTest, FrameNumberOutsideTheLabelsDrawsAnEmptyFrame) {
    paint(5);
    ramka_opcji(3);
    // Frame 3 continues the rows of frames 0-2.
    const int pitch = kLayout.frames[1].first - kLayout.frames[0].first;
    // Gives rows 330-389 for hurdles and 420-479 for crates, the latter ending on the last row of
    // the screen.
    const int top = kLayout.frames[0].first + 3 * pitch;
    const int bottom = kLayout.frames[0].second + 3 * pitch;
    expect_bevel(16, top, 319, bottom, 11);
    // Scans everything inside the three-pixel bevel and stops at the first wrong pixel instead of
    // reporting thousands.
    for (int y = top + 3; y <= bottom - 3; ++y)
        for (int x = 19; x <= 316; ++x)
            if (px(x, y) != 11) FAIL() << "label pixel at " << x << "," << y;
}

int own_sounds = 0;  // calls of the program's own sound for an unexpected key
void own_sound() {
    ++own_sounds;
}

class RkeyTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        own_sounds = 0;
    }
    bool beeped_since(std::size_t from) {
        return m().log().captured().find("speaker on ", from) != std::string::npos;
    }
};

TEST_F(RkeyTest, FoldsConsoleKeysIntoTheOptionCodes) {
    struct Case {
        const char* name;
        std::uint8_t scan;
        bool extended;
        std::uint8_t modifier;  // a key held down around it (0 none)
        std::uint16_t code;
    };
    // The modifier cases are characters that collide with other codes: 'H' is 72, the scan code of
    // Up, 'M' is 77, that of Right, and Ctrl+A and Ctrl+B are 1 and 2, the results for Up and
    // Right.
    const Case cases[] = {
        {"Enter", 0x1C, false, 0, 13},
        {"keypad Enter", 0x1C, true, 0, 13},
        {"Esc", 0x01, false, 0, 27},
        {"Up", 0x48, true, 0, 1},
        {"Right", 0x4D, true, 0, 2},
        {"Down", 0x50, true, 0, 3},
        {"Left", 0x4B, true, 0, 4},
        {"keypad Up", 0x48, false, 0, 1},
        {"keypad Left", 0x4B, false, 0, 4},
        {"a", 0x1E, false, 0, 0},
        {"Space", 0x39, false, 0, 0},
        {"F1", 0x3B, false, 0, 0},
        {"Home", 0x47, true, 0, 0},
        {"Page Down", 0x51, true, 0, 0},
        {"Delete", 0x53, true, 0, 0},
        {"Shift+H (72, not Up)", 0x23, false, 0x2A, 0},
        {"Ctrl+A (code 1)", 0x1E, false, 0x1D, 0},
        {"Ctrl+B (code 2)", 0x30, false, 0x1D, 0},
        {"Shift+M (77, not Right)", 0x32, false, 0x2A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.modifier) m().keyboard().key_down(c.modifier, false);
        tap(c.scan, c.extended);
        if (c.modifier) {
            m().keyboard().key_up(c.modifier, false);
            // Lets time pass after the release, so that it is dealt with before rkey is called.
            m().spend(10 * pc::kMillisecond);
        }
        // Taken right before rkey runs, so only its own beep is found.
        const std::size_t from = m().log().captured().size();
        EXPECT_EQ(rkey(), c.code);
        EXPECT_EQ(beeped_since(from), c.code == 0) << "a beep only for an unexpected key";
        // An extended key delivers two codes, a zero and then the scan code; reading only the
        // first would leave the second for the next call.
        EXPECT_EQ(pc::kbhit(), 0) << "rkey left a code behind";
    }
}

// A program that sets its own sound (hurdles with a card gongs) hears it instead of the
// bell, for unexpected keys only; setting none brings the bell back.
TEST_F(RkeyTest, AProgramsOwnSoundReplacesTheBell) {
    struct Case {
        const char* what;
        KeySound sound;
        std::uint8_t scan;
        bool extended;
        std::uint16_t code;
        int own;
        bool bell;
    };
    const Case cases[] = {
        {"an unexpected key, own sound", own_sound, 0x1E, false, 0, 1, false},
        {"Enter, own sound", own_sound, 0x1C, false, 13, 0, false},
        {"Up, own sound", own_sound, 0x48, true, 1, 0, false},
        {"an unexpected key, the bell again", nullptr, 0x1E, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_unexpected_key_sound(c.sound);
        own_sounds = 0;
        tap(c.scan, c.extended);
        const std::size_t from = m().log().captured().size();
        EXPECT_EQ(rkey(), c.code);
        EXPECT_EQ(own_sounds, c.own);
        EXPECT_EQ(beeped_since(from), c.bell);
    }
}

}  // namespace

#endif

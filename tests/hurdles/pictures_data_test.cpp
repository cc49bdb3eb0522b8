// The four generated picture files: complete 1-bit bitmaps in the band layout the loader
// reads, their shifted copies one picture 2 pixels apart, and the sprites they make moved
// the way the game moves them: every copy covers what the copy before it left, so that no
// trail stays behind a jumper or a fence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/display_fixture.h"
#include "common/draw.h"
#include "hurdles/screen.h"
#include "hurdles/track_geometry.h"

namespace hurdles {
namespace {

// Width and height count pixels, stride counts bytes. Rows are padded to a multiple of 4 bytes, so
// the 80-pixel picture needs 10 bytes but occupies 12. Where cell is not 0, four copies lie side
// by side and fill the width: 4 * 32 = 128 and 4 * 16 = 64.
struct Layout {
    const char* name;
    int width, height, stride;
    int cell;  // pixels of one shifted copy, 0 when the copies are not shifted
};
const Layout kLayouts[] = {
    {"SKOCZEK.BMP", 128, 128, 16, 32},
    {"SKOCZEKG.BMP", 128, 128, 16, 32},
    {"SKOCZANF.BMP", 80, 128, 12, 0},
    {"PLOTEK.BMP", 64, 128, 8, 16},
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector rather than an exception, and the size check of the first test then reports it.
std::vector<std::uint8_t> read_picture(const std::string& name) {
    std::ifstream in(std::filesystem::path(PC_RUN_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, as bitmap headers are. The top byte is made unsigned before its shift, because a
// value of 0x80 or more shifted by 24 would run into the sign bit of int. The bytes 3E 08 00 00
// give 0x083E = 2110, the size of a 128 x 128 picture.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Bit x of picture row y (0 = the top row, stored last); 1 is transparent.
int bit(const std::vector<std::uint8_t>& b, const Layout& l, int y, int x) {
    // Picture rows are stored bottom first. With height 128 and stride 16, row 127 starts at byte
    // 62 and row 0 at 62 + 127 * 16 = 2094.
    const std::size_t row = 62 + static_cast<std::size_t>((l.height - 1 - y) * l.stride);
    // The leftmost pixel of a byte is its highest bit: x = 10 lies in byte 1 of the row and is
    // shifted down by 7 - 2 = 5.
    return (b[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

TEST(PictureFiles, AreCompleteOneBitBitmapsOfTheirSize) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        const auto b = read_picture(l.name);
        // 62 bytes come before the pixels: 14 of file header, 40 of information header and two
        // palette entries of 4 each. The 80 x 128 picture is thus 62 + 128 * 12 = 1598 bytes long.
        const std::size_t size = 62 + static_cast<std::size_t>(l.height * l.stride);
        // An assertion and not an expectation, because the reads below index the vector without a
        // bounds check.
        ASSERT_EQ(b.size(), size);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), size) << "file size";
        EXPECT_EQ(u32(b, 6), 0u) << "reserved";
        EXPECT_EQ(u32(b, 10), 62u) << "pixel rows start";
        EXPECT_EQ(u32(b, 14), 40u) << "information header size";
        // The two dimensions are signed fields. A negative height would mean that the top row is
        // stored first, which would turn the row arithmetic of bit() upside down.
        EXPECT_EQ(static_cast<std::int32_t>(u32(b, 18)), l.width);
        EXPECT_EQ(static_cast<std::int32_t>(u32(b, 22)), l.height) << "positive: bottom row first";
        EXPECT_EQ(u16(b, 26), 1) << "planes";
        EXPECT_EQ(u16(b, 28), 1) << "bits per pixel";
        EXPECT_EQ(u32(b, 30), 0u) << "no compression";
        EXPECT_EQ(u32(b, 34), static_cast<std::uint32_t>(l.height * l.stride)) << "image size";
        EXPECT_EQ(u32(b, 46), 2u) << "palette entries";
        EXPECT_EQ(u32(b, 54), 0x00000000u) << "entry 0 black: a painted pixel";
        EXPECT_EQ(u32(b, 58), 0x00FFFFFFu) << "entry 1 white: transparent";
        EXPECT_EQ(l.stride % 4, 0);
        EXPECT_GE(l.stride * 8, l.width);
        // Padding after the picture's width is zero.
        for (int y = 0; y < l.height; ++y)
            for (int x = l.width; x < l.stride * 8; ++x) ASSERT_EQ(bit(b, l, y, x), 0) << y;
    }
}

TEST(PictureFiles, ShiftedCopiesAreOnePicture2PixelsApart) {
    for (const Layout& l : kLayouts) {
        if (l.cell == 0) continue;
        SCOPED_TRACE(l.name);
        const auto b = read_picture(l.name);
        // A picture with nothing but transparent pixels would satisfy the shift comparison, so the
        // test also has to see at least one painted pixel in copy 0.
        bool painted = false;
        for (int y = 0; y < l.height; ++y) {
            // Copy 0 keeps the 6 pixels free that copy 3 shifts into.
            for (int x = l.cell - 6; x < l.cell; ++x) ASSERT_EQ(bit(b, l, y, x), 1) << y;
            for (int k = 1; k < 4; ++k)
                for (int x = 0; x < l.cell; ++x) {
                    // Pixel x of copy k must repeat pixel x - 2k of copy 0. For k = 3 and a cell
                    // of 32, picture column 96 + 10 is compared with column 4. The columns that
                    // open up on the left have no source and must be transparent. The 6 free
                    // columns on the right of copy 0 ensure that no painted pixel is pushed out.
                    const int from = x - 2 * k;
                    const int want = from < 0 ? 1 : bit(b, l, y, from);
                    ASSERT_EQ(bit(b, l, y, k * l.cell + x), want)
                        << "copy " << k << " row " << y << " pixel " << x;
                }
            for (int x = 0; x < l.cell; ++x) painted |= bit(b, l, y, x) == 0;
        }
        EXPECT_TRUE(painted) << "the picture is empty";
    }
}

// The game's sprites, built from the generated files.
class SpritesTest : public display_test::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The generated pictures are written for the test first, so that the sprites drawn later
        // are made from these files. The whole screen then gets colour 11, the clear sky against
        // which the tests look for picture pixels.
        for (const Layout& l : kLayouts) write_file(l.name, read_picture(l.name));
        screen_virtual();
        pas(0, 479, 11, svscreen);
    }
    // Both row limits are included. Each row gives the 544 pixels from x = 48 to 591, so index i
    // stands for x = 48 + i % 544 and y = top + i / 544; the failure message of the trail test
    // relies on this.
    std::vector<std::uint8_t> region(int top, int bottom) {
        std::vector<std::uint8_t> pixels;
        for (int y = top; y <= bottom; ++y)
            for (int x = 48; x < 592; ++x) pixels.push_back(vga().pixel(x, y));
        return pixels;
    }
};

TEST_F(SpritesTest, EveryStandingCellHasFeetOnItsBottomRow) {
    struct Cell {
        int x, frame;
        const char* what;
    };
    // The x values are chosen to reach different shifted copies. In this table, running right goes
    // through copies 0 to 3 at x = 37 to 40, while running left and the fence have copy 0 at 40
    // and copy 3 at 43.
    const Cell cells[] = {
        {37, kRunRight, "running, copy 0"},     {38, kRunRight, "running, copy 1"},
        {39, kRunRight, "running, copy 2"},     {40, kRunRight, "running, copy 3"},
        {40, kRunLeft, "running left, copy 0"}, {43, kRunLeft, "running left, copy 3"},
        {40, kStand1, "standing, first pose"},  {40, kStand2, "standing, second pose"},
        {40, kFence, "fence, copy 0"},          {43, kFence, "fence, copy 3"},
    };
    for (const Cell& c : cells) {
        // The sky is repainted for each cell, otherwise the picture of the cell before could
        // satisfy both checks.
        pas(100, 240, 11, svscreen);
        skoczek(c.x, kUpperGround, c.frame);
        const auto bottom = region(197, 197);
        const auto above = region(166, 196);
        // A region holding only colour 11 has a count equal to its size, so inequality means that
        // something was drawn. The lowest row is examined apart from the rest: a figure floating
        // one row too high would pass a single check over the whole height.
        EXPECT_NE(std::count(bottom.begin(), bottom.end(), 11),
                  static_cast<std::ptrdiff_t>(bottom.size()))
            << c.what << ": nothing on the track row";
        EXPECT_NE(std::count(above.begin(), above.end(), 11),
                  static_cast<std::ptrdiff_t>(above.size()))
            << c.what << ": no picture";
    }
}

// A sprite moved step by step as the rounds, the run-ins and the continuous run move it.
// After every step the track's rows must show only the sprite of the step's last call,
// exactly as it looks drawn alone on clear sky.
TEST_F(SpritesTest, MovingSpritesLeaveNoTrail) {
    struct Call {
        int x, y, frame;
    };
    using Step = std::vector<Call>;
    struct Sequence {
        const char* what;
        int ground;  // the track's row; the sprites use the 68 rows above it
        std::vector<Step> steps;
    };
    // Builds one step per position and appends them to `before`, so a run can follow a standing
    // picture. The sign of `by` chooses the loop's direction and its end test; it must not be 0.
    auto run = [](int from, int to, int by, int y, int frame, std::vector<Step> before = {}) {
        for (int x = from; by > 0 ? x <= to : x >= to; x += by) before.push_back({{x, y, frame}});
        return before;
    };
    auto then = [](std::vector<Step> a, const std::vector<Step>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The jump of a round over the fence of slot 0 at `tempo`: lift at its jump point, land
    // where the jump ends.
    auto jump = [](int tempo, int ground) {
        // Replays the order of a round's moves: decide on lift or landing at the present x, blank
        // the old row, switch rows, advance, then draw. A sprite on a new row cannot cover what it
        // left on the old one, so the blanking has to use y before it changes.
        std::vector<Step> steps = {{{kReadyPosition, ground, kStand1}}};
        const int air = air_row(ground);
        int x = kReadyPosition;
        int y = ground;
        bool jumping = false;
        while (x < 80) {
            Step step;
            bool change = false;
            if (x == jump_point(0)) jumping = change = true;
            if (jumping && at_landing(x)) {
                jumping = false;
                change = true;
            }
            if (change) {
                step.push_back({x - 1, y, kBlank});
                y = y == ground ? air : ground;
            }
            x += tempo;
            step.push_back({x, y, jumping ? kInTheAir : kRunRight});
            steps.push_back(step);
        }
        return steps;
    };
    // Calls within one step are drawn together, and the picture is examined after the last of
    // them. Where a blank and a sprite share a step, the state between them is not compared. The
    // continuous run ends with two blanks in one step, so there both rows must come out empty.
    const Sequence sequences[] = {
        {"a run at tempo 1 from standing", kUpperGround,
         run(29, 120, 1, kUpperGround, kRunRight, {{{kReadyPosition, kUpperGround, kStand1}}})},
        {"a run at tempo 2 from standing", kLowerGround,
         run(30, 120, 2, kLowerGround, kRunRight, {{{kReadyPosition, kLowerGround, kStand2}}})},
        {"a jump at tempo 1", kUpperGround, jump(1, kUpperGround)},
        {"a jump at tempo 2", kLowerGround, jump(2, kLowerGround)},
        {"in the air at tempo 2", kUpperGround, run(34, 60, 2, air_row(kUpperGround), kInTheAir)},
        {"the run-in, then standing ready", kLowerGround,
         then(run(292, kReadyPosition, -2, kLowerGround, kRunLeft),
              {{{kReadyPosition, kLowerGround, kStand1}},
               {{kReadyPosition, kLowerGround, kStand2}},
               {{kReadyPosition, kLowerGround, kStand1}}})},
        {"a run ending standing, then the run-out", kUpperGround,
         then(run(97, 104, 1, kUpperGround, kRunRight, {}),
              then({{{104, kUpperGround, kStand1}}, {{104, kUpperGround, kStand2}}},
                   run(102, -4, -2, kUpperGround, kRunLeft)))},
        {"a failed run stops at a jump point, then runs out", kLowerGround,
         then(run(50, 56, 2, kLowerGround, kRunRight),
              then({{{56, kLowerGround, kStand1}}}, run(54, -2, -2, kLowerGround, kRunLeft)))},
        {"fences running in", kUpperGround, run(318, 0, -2, kUpperGround, kFence)},
        {"fences of the continuous run at tempo 1", kLowerGround,
         run(319, 1, -1, kLowerGround, kFence)},
        {"the continuous run: run-in, lift and land at 36", kLowerGround,
         then(run(0, kRunnerPosition, 1, kLowerGround, kRunRight),
              {{{kRunnerPosition, kLowerGround, kBlank},
                {kRunnerPosition, air_row(kLowerGround), kInTheAir}},
               {{kRunnerPosition, air_row(kLowerGround), kBlank},
                {kRunnerPosition, kLowerGround, kRunRight}},
               {{kRunnerPosition, kLowerGround, kBlank},
                {kRunnerPosition, air_row(kLowerGround), kInTheAir}},
               {{kRunnerPosition, air_row(kLowerGround), kBlank},
                {kRunnerPosition, kLowerGround, kBlank}}})},
        {"the title: across the whole track", kUpperGround,
         run(0, 319, 1, kUpperGround, kRunRight)},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        const int top = s.ground - 68;
        const int bottom = s.ground - 1;
        pas(top, bottom, 11, svscreen);
        for (const Step& step : s.steps) {
            // Draws on top of what the step before left, which is how a trail would build up.
            for (const Call& c : step) skoczek(c.x, c.y, c.frame);
            const auto shown = region(top, bottom);
            // The reference is drawn on the same screen after clearing it. When it equals what was
            // shown, the screen again holds what the step had left, so the next step can go on
            // from it without replaying the sequence.
            pas(top, bottom, 11, svscreen);
            const Call& last = step.back();
            skoczek(last.x, last.y, last.frame);
            const auto alone = region(top, bottom);
            const auto differ = std::mismatch(shown.begin(), shown.end(), alone.begin());
            if (differ.first == shown.end()) continue;
            const auto at = differ.first - shown.begin();
            // Stops the test at the first differing pixel, as later steps would start from a
            // repaired screen. The pixels are widened to int so that they print as numbers and not
            // as characters.
            FAIL() << "after x = " << last.x << ", frame " << last.frame << ": pixel "
                   << 48 + at % 544 << "," << top + at / 544 << " is " << int{*differ.first}
                   << ", drawn alone " << int{*differ.second};
        }
    }
}

}  // namespace
}  // namespace hurdles

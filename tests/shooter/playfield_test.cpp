// The sprite copies of the game screen: clipping of blit_object, the launcher copy, the
// progress marks at their places, the bitmaps in the sheet, and the frame measurement.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/write_modes.h"
#include "common/zegar.h"
#include "platform/machine.h"
#include "support/game_fixture.h"

namespace shooter::testing {
namespace {

constexpr std::uint16_t kSheet = 50000;  // row 625: a sprite source for the clipping tests
constexpr int kColumn = 20;

std::uint32_t source_pattern(int row, int byte) {
    return 0x01010101u * static_cast<std::uint32_t>(1 + row * 7 + byte) ^ 0x00FF00FFu;
}
constexpr std::uint32_t kUntouched = 0x5A5A5A5Au;

class BlitTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        paint();
    }
    // The sprite in the sheet, the screen around its place in a colour of its own.
    void paint() {
        for (int r = 0; r < 53; ++r)
            for (int b = 0; b < 8; ++b)
                set_planes(static_cast<std::uint16_t>(kSheet + r * 80 + b), source_pattern(r, b));
        for (int row = 0; row < 480; ++row)
            for (int b = 0; b < 10; ++b)
                set_planes(static_cast<std::uint16_t>(row * 80 + kColumn + b), kUntouched);
        set_write_mode(1);
        set_map_mask(0x0F);
    }
    Object symbol(int y, int width, int height) {
        Object o{};
        o.active = 1;
        o.dirty = 1;
        o.x = kColumn;
        o.y = static_cast<std::int16_t>(y);
        o.width = static_cast<std::uint8_t>(width);
        o.height = static_cast<std::uint8_t>(height);
        o.sprite = kSheet;
        o.clip_top = 26;
        o.clip_bottom = 434;
        return o;
    }
    // Rows first..last (screen rows) hold the sprite's rows in bytes 0..bytes-1 and
    // nothing else of the rows 0-479 around them changed.
    void expect_copied(int y, int first, int last, int bytes) {
        for (int row = 0; row < 480; ++row)
            for (int b = 0; b < 10; ++b) {
                const bool copied = row >= first && row <= last && b < bytes;
                const std::uint32_t want = copied ? source_pattern(row - y, b) : kUntouched;
                ASSERT_EQ(planes_at(static_cast<std::uint16_t>(row * 80 + kColumn + b)), want)
                    << "row " << row << " byte " << b;
            }
    }
};

TEST_F(BlitTest, ClipsAtTheTopAndBottomOfThePlayArea) {
    struct Case {
        const char* what;
        int y, width, height;
        int first, last, bytes;  // rows and bytes per row that must be copied
    };
    const Case cases[] = {
        {"wholly inside", 100, 6, 53, 100, 152, 6},
        {"partly above row 26", 10, 6, 53, 26, 62, 6},
        {"starting at row 26", 26, 6, 53, 26, 78, 6},
        {"reaching below row 434", 400, 6, 53, 400, 434, 6},
        {"a shot", 300, 2, 43, 300, 342, 2},
        {"width 8 copies 6 bytes", 200, 8, 18, 200, 217, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paint();
        Object o = symbol(c.y, c.width, c.height);
        blit_object(o);
        EXPECT_EQ(o.dirty, 0);
        EXPECT_EQ(o.active, 1);
        expect_copied(c.y, c.first, c.last, c.bytes);
    }
}

TEST_F(BlitTest, ASymbolWhollyAboveIsNotDrawnButAPendingRemoveTakesEffect) {
    Object o = symbol(-30, 6, 53);  // -30 + 53 = 23 < 26
    o.remove = 1;
    blit_object(o);
    EXPECT_EQ(o.active, 0);
    EXPECT_EQ(o.remove, 0);
    EXPECT_EQ(o.dirty, 0);
    expect_copied(-30, 1, 0, 0);

    // One whose last row is row 26 shows just that row.
    Object edge = symbol(-26, 6, 53);
    blit_object(edge);
    expect_copied(-26, 26, 26, 6);
}

TEST_F(BlitTest, TheLauncherIsCopiedEightBytesWideWithoutClipping) {
    Object l = symbol(470, 8, 18);  // rows 470-487: below 434 and into the sheet
    l.clip_top = 100;
    l.clip_bottom = 500;
    l.remove = 1;
    blit_launcher(l);
    EXPECT_EQ(l.active, 0);
    EXPECT_EQ(l.dirty, 0);
    for (int i = 0; i < 18; ++i)
        for (int b = 0; b < 8; ++b)
            ASSERT_EQ(planes_at(static_cast<std::uint16_t>((470 + i) * 80 + kColumn + b)),
                      source_pattern(i, b))
                << "row " << i << " byte " << b;
}

TEST_F(GameTest, FixedSpritesGoToTheirSheetPlaces) {
    load_game_files();
    render_sprites();
    const auto file = mapy_file();
    struct Place {
        int bitmap;
        std::uint16_t offset;
        std::uint16_t* variable;
    };
    const Place places[] = {{0, 52000, &spr_shot},  {4, 52005, &spr_launcher},
                            {6, 52015, &spr_good},  {5, 52025, &spr_bad},
                            {7, 52035, &spr_mark2}, {8, 52040, &spr_mark3},
                            {9, 52045, &spr_mark1}, {10, 52050, &spr_mark_empty}};
    for (const Place& p : places) {
        EXPECT_EQ(*p.variable, p.offset) << "bitmap " << p.bitmap;
        const Bitmap b = decode_bitmap(file, kBitmapOffsets[p.bitmap]);
        const int x0 = 8 * (p.offset % 80);
        const int y0 = p.offset / 80;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < 8 * b.width; ++x)
                ASSERT_EQ(pixel(x0 + x, y0 + y), b.at(x, y))
                    << "bitmap " << p.bitmap << " at " << x << "," << y;
    }
    EXPECT_EQ(spr_blank, 52060);
}

TEST_F(GameTest, ProgressMarksSitInTheirColumnsFromPlaceOneAtTheBottom) {
    load_game_files();
    render_sprites();
    set_write_mode(1);
    set_map_mask(0x0F);
    const auto file = mapy_file();
    struct Case {
        int stage, place, filled, bitmap;
        int x, y;  // top-left pixel
    };
    const Case cases[] = {
        {1, 1, 1, 9, 16, 332},  {1, 8, 1, 9, 16, 66},   {2, 1, 1, 7, 48, 332},
        {2, 5, 1, 7, 48, 180},  {3, 8, 1, 8, 80, 66},   {3, 2, 0, 10, 80, 294},
        {1, 4, 0, 10, 16, 218}, {4, 3, 1, 8, 112, 256},  // any stage above 2: stage 3's mark
    };
    for (const Case& c : cases) {
        draw_marker(c.stage, c.place, c.filled);
        const Bitmap b = decode_bitmap(file, kBitmapOffsets[c.bitmap]);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(pixel(c.x + x, c.y + y), b.at(x, y))
                    << "stage " << c.stage << " place " << c.place << " at " << x << "," << y;
    }
}

TEST_F(GameTest, SymbolSpritesHaveTheirFramesAtTheListedSheetPlaces) {
    load_game_files();
    for (int i = 0; i < kSymbolEntries; ++i) symbols[i] = 0;  // frames only
    render_symbols();
    const auto file = mapy_file();
    struct Case {
        int i;
        std::uint16_t sprite;
        int bitmap;  // type 1 -> 1, type 2 -> 3, type 3 -> 2
    };
    const Case cases[] = {{0, 38400, 1},  {2, 38412, 3},  {5, 38430, 2},  {12, 38472, 1},
                          {13, 42880, 3}, {25, 42952, 3}, {26, 47280, 2}, {29, 47298, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(symbol_sprites[c.i], c.sprite) << c.i;
        const Bitmap b = decode_bitmap(file, kBitmapOffsets[c.bitmap]);
        const int x0 = 8 * (c.sprite % 80);
        const int y0 = c.sprite / 80 + 5;  // five rows of background above the frame
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(pixel(x0 + x, y0 + y), b.at(x, y)) << c.i << " at " << x << "," << y;
    }
}

// Each symbol's glyph is drawn in the colour of its stage: entries 0-1 and 6-12 in 10,
// 2-3 and 13-25 in 9, 4-5 and 26-29 in 12, with the second layer in 0.
TEST_F(GameTest, SymbolGlyphsTakeTheColourOfTheirStage) {
    load_game_files();
    const auto file = mapy_file();
    for (int i = 0; i < kSymbolEntries; ++i) symbols[i] = 'W';  // a glyph wide and tall
    render_symbols();
    auto colour_of = [](int i) {
        if (i < 6) return i < 2 ? 10 : i < 4 ? 9 : 12;
        return i < 13 ? 10 : i < 26 ? 9 : 12;
    };
    for (int i = 0; i < kSymbolEntries; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const int type = i < 6 ? 1 + i / 2 : i < 13 ? 1 : i < 26 ? 2 : 3;
        const Bitmap frame = decode_bitmap(file, kBitmapOffsets[type == 1 ? 1 : type == 2 ? 3 : 2]);
        const int x0 = 8 * (symbol_sprites[i] % 80);
        const int y0 = symbol_sprites[i] / 80 + 5;
        int in_colour = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const std::uint8_t p = pixel(x0 + x, y0 + y);
                if (p == frame.at(x, y)) continue;  // the frame itself
                ASSERT_TRUE(p == colour_of(i) || p == 0)
                    << "colour " << int{p} << " at " << x << "," << y;
                in_colour += p == colour_of(i);
            }
        EXPECT_GT(in_colour, 20);
    }
}

// Switches the millisecond timer back to its real rate after a few frames.
class RateFixer : public pc::HostHooks {
  public:
    explicit RateFixer(pc::Machine& m) : m_(m) { m_.set_host(this); }
    ~RateFixer() override { m_.set_host(nullptr); }
    void frame(pc::Time) override {
        if (++frames == 3) {
            m_.out(0x43, 0x34);
            m_.out(0x40, 1193 & 0xFF);
            m_.out(0x40, 1193 >> 8);
        }
    }
    int frames = 0;

  private:
    pc::Machine& m_;
};

TEST_F(GameTest, AFrameMeasuredLongerThan50MsIsMeasuredAgain) {
    inicjuj_zegar_tryb(0);
    // The counter first runs four times too fast: a frame would count about 66.
    pc::outportb(0x43, 0x34);
    pc::outportb(0x40, 298 & 0xFF);
    pc::outportb(0x40, 298 >> 8);
    RateFixer fixer(m());
    measure_frame();
    EXPECT_GE(fixer.frames, 4);
    EXPECT_GE(frame_ms, 15);
    EXPECT_LE(frame_ms, 17);
    przywroc_zegar();
}

// Puts a chosen count in licznik_ms as each retrace begins, just before measure_frame
// reads it: the counts of the successive measurements, two retraces apiece (one to start
// from, one to read at); after the list, a plausible 16, so that no measurement repeats
// for ever.
class CountAtRetrace : public pc::HostHooks {
  public:
    CountAtRetrace(pc::Machine& m, std::vector<std::uint16_t> counts)
        : m_(m), counts_(std::move(counts)) {
        m_.set_host(this);
    }
    ~CountAtRetrace() override { m_.set_host(nullptr); }
    void frame(pc::Time) override {
        const std::size_t measurement = retraces++ / 2;
        licznik_ms = measurement < counts_.size() ? counts_[measurement] : 16;
    }
    int retraces = 0;

  private:
    pc::Machine& m_;
    std::vector<std::uint16_t> counts_;
};

// 50 ms is the longest frame taken; 51 is measured again, as is 0 (a frame of no length
// would stop the beam arithmetic of draw_frame).
TEST_F(GameTest, MeasureFrameKeeps50AndMeasures51Again) {
    struct Case {
        std::vector<std::uint16_t> counts;
        std::uint16_t kept;
        int measurements;
    };
    const Case cases[] = {
        {{50}, 50, 1}, {{51, 50}, 50, 2}, {{51, 51, 17}, 17, 3},
        {{1}, 1, 1},   {{0, 49}, 49, 2},  {{65535, 50}, 50, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.counts));
        frame_ms = 1234;
        CountAtRetrace counts(m(), c.counts);
        measure_frame();
        EXPECT_EQ(frame_ms, c.kept);
        EXPECT_EQ(counts.retraces, 2 * c.measurements);
    }
}

TEST_F(GameTest, TheVisibleFrameLastsAbout16Ms) {
    inicjuj_zegar_tryb(0);
    measure_frame();
    EXPECT_GE(frame_ms, 15);
    EXPECT_LE(frame_ms, 17);
    przywroc_zegar();
}

TEST_F(GameTest, ThePlayfieldPictureHasItsRegionsAndTheSheetBackground) {
    load_game_files();
    draw_playfield();
    struct Probe {
        int x, y;
        std::uint8_t colour;
    };
    const Probe probes[] = {{129, 26, 13},  {625, 434, 13}, {400, 200, 13}, {126, 437, 3},
                            {628, 453, 3},  {17, 29, 3},    {105, 370, 3},  {12, 392, 14},
                            {110, 453, 14}, {2, 2, 7},      {0, 480, 13},   {639, 780, 13}};
    for (const Probe& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

}  // namespace
}  // namespace shooter::testing

// The hidden page that screen_virtual builds from small made-up picture files, the latched
// copies of sprite, track and window cells (with their clipping), the picture files'
// problems, and pixels of the scenery and the flower bed.
#include "hurdles/screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/display_fixture.h"
#include "common/draw.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace hurdles {
namespace {

constexpr int kHidden = 480;  // video row of hidden-page row 0
// EGA/VGA light cyan, the background that transparent pixels leave visible.
constexpr std::uint8_t kSky = 11;

// A picture file of `f`'s size whose pixels are all transparent (1 bits). The header bytes
// are 0xFF as well: the loader reads no header field.
std::vector<std::uint8_t> transparent(const PictureFile& f) {
    // Exactly as long as the loader needs; tests that want a longer or shorter file resize it.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(picture_file_size(f)), 0xFF);
}

// Paints pixel x of stored row k (0 = the band's bottom row) of band `band`.
void paint(std::vector<std::uint8_t>& bytes, const PictureFile& f, int band, int k, int x) {
    // Bands follow one another after 62 bytes, 32 rows each. Band 2, k = 5, x = 9 with a 16-byte
    // stride lies at 62 + 69 * 16 + 1 = 1167.
    const std::size_t at = static_cast<std::size_t>(62 + (band * 32 + k) * f.stride + x / 8);
    // Clears one bit and keeps the rest, so several dots can share a byte. The leftmost pixel is
    // the high bit: x = 9 clears 0x40.
    bytes[at] = static_cast<std::uint8_t>(bytes[at] & ~(0x80 >> (x % 8)));
}

// Writes blank picture files and reads pixels of the hidden page. screen_virtual needs all four
// files, so even tests that look at no picture write transparent ones first.
class ScreenTest : public display_test::DisplayTest {
  protected:
    void write_transparent_pictures() {
        for (const PictureFile& f : kPictureFiles) write_file(f.name, transparent(f));
    }
    std::uint8_t hidden(int x, int row) { return vga().pixel(x, kHidden + row); }
};

// --- the hidden page -------------------------------------------------------------------

TEST_F(ScreenTest, PicturesLandLayerByLayerInTheirColumns) {
    // A single pixel painted in one band or in several; several bands on one spot show which of
    // them is drawn last.
    struct Dot {
        const PictureFile& file;
        std::vector<int> bands;  // the bands whose pixel is painted
        int k, x;                // stored row in the band, pixel in the row
    };
    const Dot dots[] = {
        {kSkoczek, {3}, 0, 0},        {kSkoczek, {3, 0}, 31, 127}, {kSkoczek, {2}, 5, 9},
        {kSkoczekG, {1}, 10, 40},     {kSkoczekG, {2, 1}, 3, 127}, {kSkoczanf, {0}, 31, 79},
        {kSkoczanf, {3, 2, 1}, 1, 0}, {kSkoczanf, {3}, 1, 80},  // byte 10: not used
        {kPlotek, {1}, 0, 0},         {kPlotek, {0}, 0, 63},    // band 0: not read
        {kPlotek, {3, 2}, 31, 63},
    };
    for (const PictureFile& f : kPictureFiles) {
        auto bytes = transparent(f);
        // The files are matched by name, and a file without dots would be written fully
        // transparent.
        for (const Dot& d : dots)
            if (d.file.name == std::string(f.name))
                for (int band : d.bands) paint(bytes, f, band, d.k, d.x);
        write_file(f.name, bytes);
    }
    screen_virtual();

    // Expected: hidden row = 31 - k; the colour of the last band painted (band 0 last);
    // SKOCZEK.BMP also at its mirror pixel 255 - x.
    struct Expected {
        int x, row;
        std::uint8_t colour;
    };
    // SKOCZEK starts at pixel 0 with its mirror up to 255, SKOCZEKG at 256, SKOCZANF at 384 and
    // PLOTEK at 464. The SKOCZANF dot at k = 31, x = 79 thus lands at 384 + 79 = 463, row 0.
    const Expected painted[] = {
        {0, 31, 0},    {255, 31, 0},   // SKOCZEK band 3 and its mirror
        {127, 0, 12},  {128, 0, 12},   // bands 3 and 0: light red on top
        {9, 26, 15},   {246, 26, 15},  // band 2: white
        {296, 21, 14},                 // SKOCZEKG band 1 at column 32 + 5
        {383, 28, 14},                 // bands 2 and 1: yellow on top
        {463, 0, 12},                  // SKOCZANF band 0, its last used pixel
        {384, 30, 14},                 // bands 3, 2, 1
        {464, 31, 12},                 // PLOTEK band 1 is light red
        {527, 0, 15},                  // bands 3 and 2
    };
    // Compares the whole strip, not just the dots. The two dots that must be ignored would appear
    // at (464, 30) and (527, 31), where sky is expected.
    for (int row = 0; row < 32; ++row)
        for (int x = 0; x < 640; ++x) {
            std::uint8_t want = kSky;
            for (const Expected& e : painted)
                if (e.x == x && e.row == row) want = e.colour;
            ASSERT_EQ(hidden(x, row), want) << "hidden pixel " << x << "," << row;
        }
}

TEST_F(ScreenTest, EachStripePhaseIsTwoRowsOfItsPatternBetweenTheWalls) {
    write_transparent_pictures();
    screen_virtual();
    // Each pattern holds a dash two pixels wide in every eight: pixels 7 and 0, then 1-2, 3-4 and
    // 5-6. Going through the phases in order moves the dashes to the right by two pixels a step.
    const std::uint8_t patterns[4] = {0x81, 0x60, 0x18, 0x06};
    for (int phase = 0; phase < 4; ++phase)
        for (int row : {32 + 2 * phase, 33 + 2 * phase})
            for (int x = 0; x < 640; ++x) {
                // The shift brings the bit of pixel x to the top, where 0x80 picks it out: x = 49
                // in phase 1 gives 0x60 << 1 = 0xC0, a dash. Pixels 48 to 591 are byte columns 6
                // to 73, the space between the walls.
                const bool dash = x >= 48 && x < 592 && (patterns[phase] << (x % 8)) & 0x80;
                ASSERT_EQ(hidden(x, row), dash ? 6 : kSky) << "phase " << phase << " x " << x;
            }
}

TEST_F(ScreenTest, TheTwoScoreWindowsUnlitLeftLitRight) {
    write_transparent_pictures();
    screen_virtual();
    struct Pixel {
        int x, row;  // hidden-page pixel (row 40 is screen row 520)
        std::uint8_t colour;
        const char* what;
    };
    // The unlit window takes pixels 0-23 and the lit one 24-47, in rows 40-63. Several entries
    // look at the same spot in both: (4, 50) is glass, and (4 + 24, 50) = (28, 50) is the lamp.
    const Pixel pixels[] = {
        {0, 40, 4, "frame: top-left corner"},
        {47, 63, 4, "frame: bottom-right corner"},
        {12, 51, 4, "frame: the cross bar at row 531"},
        {24, 50, 4, "frame: the lit window's left edge"},
        {15, 44, 4, "frame: the unlit window's transom"},
        {5, 44, 9, "unlit glass beside the transom"},
        {5, 49, 9, "unlit glass"},
        {4, 50, 9, "unlit glass where the lit window has its lamp"},
        {28, 50, 14, "the lamp's widest row"},
        {30, 49, 14, "the lamp"},
        {33, 44, 14, "the lamp's top row, left of the transom"},
        {39, 44, 4, "the transom over the lamp"},
        {26, 44, 9, "lit glass outside the lamp"},
        {48, 50, kSky, "right of the windows"},
        {0, 64, kSky, "under the windows"},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(hidden(p.x, p.row), p.colour) << p.what;
}

TEST_F(ScreenTest, SkyFillsRowsUpTo300AndNoFurther) {
    write_transparent_pictures();
    screen_virtual();
    // All 640 pixels of the last filled row and of the one after it are checked, so a fill that is
    // one row off or stops before the right edge fails.
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(hidden(x, 100), kSky) << x;
        ASSERT_EQ(hidden(x, 300), kSky) << x;
        ASSERT_EQ(hidden(x, 301), 0) << x;  // as the mode set left it
    }
}

// --- problems with the files -------------------------------------------------------------

TEST_F(ScreenTest, MissingOrShortPicturesAreAllReportedTogether) {
    // Sizes that differ from the exact length, and the files the error must name. A file not
    // listed in sizes is written at its exact length.
    struct Case {
        const char* what;
        std::vector<std::pair<const PictureFile*, long>> sizes;  // -1: missing
        std::vector<std::string> named;                          // files in the message
    };
    // The exact lengths come from 62 + 128 rows: 2110 bytes for SKOCZEK with 16 bytes a row, 1086
    // for PLOTEK with 8. The cases of 2109 and 1085 bytes are therefore one byte short.
    const Case cases[] = {
        {"all there, exactly long enough", {}, {}},
        {"longer than needed", {{&kSkoczek, 5000}, {&kPlotek, 1200}}, {}},
        {"one missing", {{&kSkoczekG, -1}}, {"SKOCZEKG.BMP"}},
        {"one byte short", {{&kPlotek, 1085}}, {"PLOTEK.BMP"}},
        {"empty", {{&kSkoczanf, 0}}, {"SKOCZANF.BMP"}},
        {"header only", {{&kSkoczek, 62}}, {"SKOCZEK.BMP"}},
        {"all missing",
         {{&kSkoczek, -1}, {&kSkoczekG, -1}, {&kSkoczanf, -1}, {&kPlotek, -1}},
         {"SKOCZEK.BMP", "SKOCZEKG.BMP", "SKOCZANF.BMP", "PLOTEK.BMP"}},
        {"one short, one missing",
         {{&kSkoczek, 2109}, {&kSkoczanf, -1}},
         {"SKOCZEK.BMP", "SKOCZANF.BMP"}},
    };
    for (const Case& c : cases) {
        boot();
        // A newly booted machine needs its 640x480 16-colour mode set again before anything is
        // drawn.
        pc::bios_set_mode(0x12);
        for (const PictureFile& f : kPictureFiles) {
            long size = picture_file_size(f);
            for (const auto& [file, s] : c.sizes)
                if (file->name == std::string(f.name)) size = s;
            // Removes what the case before wrote; a size of -1 then simply leaves the file
            // missing.
            std::filesystem::remove(dir() / f.name);
            if (size >= 0) {
                auto bytes = transparent(f);
                // Cuts the picture or lengthens it with more transparent bytes.
                bytes.resize(static_cast<std::size_t>(size), 0xFF);
                write_file(f.name, bytes);
            }
        }
        // Stays empty when nothing is thrown, which is what the cases without named files expect.
        // Otherwise one exception must carry the problems of all the files.
        std::vector<std::string> problems;
        try {
            screen_virtual();
        } catch (const pc::DataFileError& e) {
            problems = e.problems;
        }
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        // That also fixes the order of the problems: that of c.named.
        ASSERT_EQ(problems.size(), c.named.size()) << c.what;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            const PictureFile* f = nullptr;
            for (const PictureFile& p : kPictureFiles)
                if (c.named[i] == p.name) f = &p;
            // Works out the size once more, this time for the file that the message should name,
            // to build the expected wording.
            long size = -1;
            for (const auto& [file, s] : c.sizes)
                if (file->name == std::string(f->name)) size = s;
            const std::string wrong =
                size < 0 ? "missing" : pc::too_short(picture_file_size(*f), size);
            EXPECT_EQ(problems[i],
                      pc::data_problem(c.named[i], kPictureWhat, wrong, "the current directory"))
                << c.what;
        }
    }
    // As a person reads it.
    EXPECT_EQ(pc::data_problem("PLOTEK.BMP", kPictureWhat, pc::too_short(1086, 1085),
                               "the current directory"),
              "\"PLOTEK.BMP\", a sprite picture (1-bit bitmap, four bands of 32 rows from byte "
              "62): too short: 1 086 bytes needed, the file has 1 085 bytes (looked for in the "
              "current directory)");
}

// --- the copies ----------------------------------------------------------------------------

// Every hidden byte of rows 0-63 tells where it came from (plane 0: its column, plane 1: its
// row, plane 2: a mark); every visible byte starts as 0xEE in all planes.
class CopyTest : public ScreenTest {
  protected:
    // The mode must be set by the base class before video memory is marked.
    void SetUp() override {
        ScreenTest::SetUp();
        mark_pages();
    }
    void mark_pages() {
        // Sets all four planes, because a latched copy moves four planes at once. 0xEE stands for
        // "not written": the hidden bytes carry 0x5A in plane 2, so the two cannot be confused.
        for (int off = 0; off < 480 * 80; ++off)
            for (int p = 0; p < 4; ++p)
                vga().set_plane_byte(p, static_cast<std::uint16_t>(off), 0xEE);
        for (int row = 0; row < 64; ++row)
            for (int c = 0; c < 80; ++c) {
                // The highest offset, for row 63 and column 79, is 543 * 80 + 79 = 43519 and fits
                // 16 bits.
                const auto off = static_cast<std::uint16_t>((kHidden + row) * 80 + c);
                vga().set_plane_byte(0, off, static_cast<std::uint8_t>(c));
                vga().set_plane_byte(1, off, static_cast<std::uint8_t>(row));
                vga().set_plane_byte(2, off, 0x5A);
                vga().set_plane_byte(3, off, 0x00);
            }
    }
    // The hidden (column, row) that visible byte (column, row) was copied from, if any.
    std::optional<std::pair<int, int>> source_of(int column, int row) {
        const auto off = static_cast<std::uint16_t>(row * 80 + column);
        // Plane 2 alone decides whether the byte was written. Any value other than the two marks
        // means that it was not a plain copy, and the check below reports it.
        if (vga().plane_byte(2, off) == 0xEE) return std::nullopt;
        EXPECT_EQ(vga().plane_byte(2, off), 0x5A) << "byte " << column << "," << row;
        return std::pair{int{vga().plane_byte(0, off)}, int{vga().plane_byte(1, off)}};
    }
    // Checks that visible rows top..top+rows-1, columns first..first+width-1 hold hidden
    // rows source_row.., columns source.. and that nothing else of rows 0-479 changed.
    void expect_copy(int top, int rows, int first, int width, int source, int source_row,
                     const std::string& what) {
        // Looks at the whole visible page, so a copy that spills over any edge is found. With a
        // width of 0 no byte counts as inside, and the check becomes "nothing was drawn".
        for (int row = 0; row < 480; ++row)
            for (int c = 0; c < 80; ++c) {
                const bool inside =
                    row >= top && row < top + rows && c >= first && c < first + width;
                const auto got = source_of(c, row);
                if (!inside) {
                    ASSERT_FALSE(got) << what << ": byte " << c << "," << row << " changed";
                    continue;
                }
                ASSERT_TRUE(got) << what << ": byte " << c << "," << row << " not copied";
                // Both coordinates of the source are compared, so a cell taken from the wrong
                // column or row fails even where the pictures would look alike.
                ASSERT_EQ(*got, (std::pair{source + c - first, source_row + row - top}))
                    << what << ": byte " << c << "," << row;
            }
    }
};

TEST_F(CopyTest, SkoczekCopiesEachFrameFromItsCellWithClipping) {
    // A position and frame with the copy expected after clipping. The limits are byte columns,
    // left included and right not, so the defaults 6 and 74 leave columns 6 to 73.
    struct Case {
        int x, frame;
        int source, width, column;  // after clipping; width 0: nothing drawn
        const char* what;
        int left = 6, right = 74;
    };
    // Four copies of a running frame sit side by side, four bytes each. kRunRight goes by x - 1:
    // for x = 40, 39 / 4 = column 9 and 39 % 4 = copy 3, source 3 * 4 = 12. At x = 24 that gives
    // column 5, so one byte is cut: source 13, width 3, column 6. kRunLeft goes by x itself and
    // its cells start at 16.
    const Case cases[] = {
        {37, kRunRight, 0, 4, 9, "running right, copy 0"},
        {40, kRunRight, 12, 4, 9, "running right, copy 3"},
        {38, kInTheAir, 36, 4, 9, "in the air, copy 1"},
        {40, kRunLeft, 16, 4, 10, "running left, mirror copy 0"},
        {43, kRunLeft, 28, 4, 10, "running left, mirror copy 3"},
        {28, kStand1, 48, 5, 6, "standing, first pose"},
        {30, kStand2, 53, 5, 6, "standing, second pose"},
        {46, kFence, 62, 2, 11, "fence, copy 2"},
        {47, kFence, 64, 2, 11, "fence, copy 3"},
        {36, kRunRight, 12, 4, 8, "frame 0 at x = 36: columns 8-11"},
        {36, kBlank, 76, 4, 9, "the blank at x = 36: columns 9-12"},
        {35, kBlank, 76, 4, 8, "the blank at x - 1 covers frame 0 at x = 36"},
        {0, kRunRight, 0, 0, 0, "x = 0: a negative source column, clipped away"},
        {0, kInTheAir, 0, 0, 0, "x = 0 in the air"},
        {20, kRunRight, 14, 2, 6, "clipped to its right 2 bytes"},
        {21, kRunRight, 1, 3, 6, "clipped to its right 3 bytes"},
        {24, kRunRight, 13, 3, 6, "copy 3, clipped to its right 3 bytes"},
        {23, kRunLeft, 29, 3, 6, "running left into the wall"},
        {23, kFence, 65, 1, 6, "a fence half in the wall"},
        {19, kFence, 0, 0, 0, "a fence inside the wall"},
        {24, kStand1, 49, 4, 6, "a standing jumper at the wall"},
        {-2, kRunLeft, 0, 0, 0, "past the left wall"},
        {3, kBlank, 0, 0, 0, "a blank inside the wall"},
        {289, kRunRight, 0, 2, 72, "clipped at the right wall"},
        {292, kRunLeft, 16, 1, 73, "running in from the right wall"},
        {296, kRunLeft, 0, 0, 0, "inside the right wall"},
        {310, kFence, 0, 0, 0, "a fence still behind the right wall"},
        {40, kRunRight, 13, 3, 10, "other limits: left", 10, 20},
        {78, kRunRight, 4, 1, 19, "other limits: right", 10, 20},
    };
    for (const Case& c : cases) {
        // Marks the page again, or the copies of earlier cases would count as changes outside the
        // expected area.
        mark_pages();
        // The y given is the row just below the frame: 198 draws rows 166 to 197.
        skoczek(c.x, 198, c.frame, c.left, c.right);
        expect_copy(166, 32, c.column, c.width, c.source, 0, c.what);
    }
}

TEST_F(CopyTest, NoFrameAtAnyPositionReachesTheSideWalls) {
    // The positions reach past both walls, and negative x is included. The page is not marked in
    // between, so a wall byte touched by any one call is still seen afterwards.
    for (int frame : {kRunRight, kRunLeft, kStand1, kStand2, kInTheAir, kFence, kBlank})
        for (int x = -8; x <= 330; ++x) skoczek(x, 358, frame);
    for (int row = 326; row < 358; ++row)
        for (int c : {0, 1, 2, 3, 4, 5, 74, 75, 76, 77, 78, 79})
            ASSERT_FALSE(source_of(c, row)) << "byte " << c << "," << row;
}

TEST_F(CopyTest, TorCopiesItsPhaseToTwoRowsBetweenTheWalls) {
    for (int phase = 0; phase < 4; ++phase) {
        mark_pages();
        tor(358, phase);
        // Source and target share the same columns, 6 to 73; only the source row depends on the
        // phase, from 32 for phase 0 to 38 for phase 3.
        expect_copy(358, 2, 6, 68, 6, 32 + 2 * phase, "phase " + std::to_string(phase));
    }
}

TEST_F(CopyTest, OkienkoFillsTheLeftWallFromTheBottomThenTheRight) {
    struct Case {
        int i, lit;
        int top, column;
    };
    // Windows stand 48 rows apart, five to a wall, counted from the bottom: window 7 is the third
    // on the right, at 302 - 2 * 48 = 206.
    const Case cases[] = {
        {0, 0, 302, 1},  {1, 1, 254, 1},  {4, 0, 110, 1}, {5, 1, 302, 76},
        {7, 0, 206, 76}, {9, 1, 110, 76}, {2, 5, 206, 1},  // any lit value other than 0
    };
    for (const Case& c : cases) {
        mark_pages();
        okienko(c.i, c.lit);
        // The unlit window is copied from hidden column 0 and the lit one from column 3, both from
        // row 40.
        expect_copy(c.top, 24, c.column, 3, c.lit ? 3 : 0, 40,
                    "window " + std::to_string(c.i) + (c.lit ? " lit" : " unlit"));
    }
}

// --- the scenery -------------------------------------------------------------------------

class SceneryTest : public ScreenTest {
  protected:
    // The hidden page has to be built before a screen is drawn, because windows and tracks are
    // copied from it.
    void SetUp() override {
        ScreenTest::SetUp();
        write_transparent_pictures();
        screen_virtual();
    }
    struct Pixel {
        int x, y;
        std::uint8_t colour;
        const char* what;
    };
    void expect_pixels(std::initializer_list<Pixel> pixels) {
        // Uses EXPECT, so one run lists all the wrong pixels of a screen.
        for (const Pixel& p : pixels)
            EXPECT_EQ(vga().pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    }
};

TEST_F(SceneryTest, EkranGryPaintsSkySunBricksLinesWindowsAndTracks) {
    ekran_gry();
    // The copied parts can be traced back to the hidden page. Pixel (13, 311) is in window 0,
    // whose corner is at (8, 302), so it shows hidden pixel (5, 49), unlit glass. Pixel (55, 359)
    // is in the second track row, and 55 % 8 = 7 is a dash in phase 0.
    expect_pixels({
        {300, 100, 11, "sky"},
        {300, 300, 11, "sky between the tracks"},
        {70, 40, 14, "the sun's disc"},
        {61, 37, 14, "the disc's widest row"},
        {60, 37, 11, "left of the disc"},
        {250, 40, 14, "the long ray"},
        {70, 140, 14, "the ray down"},
        {70, 141, 11, "below the ray down"},
        {0, 360, 12, "a ground brick"},
        {4, 360, 15, "mortar of a ground brick"},
        {0, 362, 15, "a mortar row"},
        {1, 363, 12, "the brick below, shifted"},
        {0, 363, 15, "its joint"},
        {4, 88, 15, "mortar of a wall brick"},
        {5, 88, 12, "a wall brick"},
        {48, 203, 15, "mortar between the tracks"},
        {49, 203, 12, "a brick between the tracks"},
        {10, 81, 0, "the wall's black top"},
        {46, 300, 0, "the left wall's edge"},
        {593, 300, 0, "the right wall's edge"},
        {300, 241, 0, "the black line under the upper bricks"},
        {300, 201, 6, "the brown line under the upper track"},
        {300, 360, 6, "the brown line under the lower track"},
        {48, 198, 6, "a dash of the upper track, phase 0"},
        {49, 198, 11, "between the dashes"},
        {55, 359, 6, "a dash of the lower track"},
        {13, 311, 9, "window 0: unlit glass low on the left wall"},
        {613, 119, 9, "window 9: unlit glass high on the right wall"},
    });
}

TEST_F(SceneryTest, EveryCloudHasAFreshRandomTopRow) {
    for (unsigned seed : {1u, 7u, 12345u}) {
        pc::srand(seed);
        int tops[5];
        // The tops lie between 20 and 24, since 32767 * 5 / 32768 = 4 is the largest addition. The
        // numbers are drawn here first and the seed is then set again, so ekran_gry must draw one
        // number per cloud, from left to right, before using rand for anything else.
        for (int& t : tops) t = 20 + pc::rand() * 5 / 32768;
        pc::srand(seed);
        ekran_gry();
        const int columns[5] = {6, 22, 38, 54, 70};
        for (int i = 0; i < 5; ++i) {
            // The cloud's top row is white at its pixel 24, with sky above.
            const int x = columns[i] * 8 + 24;
            // White here and sky one row higher pin the top to an exact row; a cloud drawn one row
            // too high or too low fails one of the two checks.
            EXPECT_EQ(vga().pixel(x, tops[i]), 15) << "cloud " << i << " seed " << seed;
            EXPECT_EQ(vga().pixel(x, tops[i] - 1), 11) << "cloud " << i << " seed " << seed;
        }
    }
}

TEST_F(SceneryTest, EkranGAddsLeavesAndFlowersOverTheGround) {
    // Called without ekran_gry before it, yet bricks and sky are expected as well as the plants.
    // The first number of a plant is a byte column: leaf 10 covers pixels 80 to 95, so its stem
    // end at 95 and its tip at 80 show the two directions.
    ekran_g();
    expect_pixels({
        {95, 464, 2, "the stem end of leaf (10, 464, left)"},
        {94, 464, 12, "the brick beside it"},
        {80, 448, 2, "the tip of leaf (10, 448, right)"},
        {59, 397, 14, "flower (8, 400) in yellow"},
        {58, 397, 5, "its magenta heart"},
        {91, 397, 9, "flower (12, 400) in light blue"},
        {147, 381, 13, "flower (18, 384) in light magenta"},
        {300, 300, 11, "sky above the bed"},
    });
}

}  // namespace
}  // namespace hurdles

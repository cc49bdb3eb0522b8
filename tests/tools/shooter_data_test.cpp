// The data files of `shooter` as the build stages them, checked against what the game relies
// on: where the bitmaps are, that sprites carry the margins their movement needs, that the
// built-in playfield has its regions where the game draws, and sounds and palette it can use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "shooter/playfield_picture.h"
#include "support/run_files.h"
#include "tools/common/loudness.h"
#include "tools/shooter_data/mapy_file.h"
#include "tools/shooter_data/pixel_art.h"
#include "tools/shooter_data/planar_picture.h"
#include "tools/shooter_data/playfield_blob.h"
#include "tools/shooter_data/samples.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using pc::testing::read_run_file;

// One "mapy.bin" bitmap decoded to colour numbers.
struct Bitmap {
    int width = 0;  // pixels
    int height = 0;
    std::vector<int> pixels;
    int at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
    int count(int colour) const {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
    }
};

Bitmap decode_bitmap(const Bytes& file, std::size_t offset) {
    Bitmap b;
    const int width_bytes = file.at(offset) | file.at(offset + 1) << 8;
    b.height = file.at(offset + 2) | file.at(offset + 3) << 8;
    b.width = width_bytes * 8;
    b.pixels.assign(static_cast<std::size_t>(b.width * b.height), 0);
    for (int y = 0; y < b.height; ++y)
        for (int c = 0; c < width_bytes; ++c)
            for (int plane = 0; plane < 4; ++plane) {
                const std::uint8_t byte = file.at(
                    offset + 4 + static_cast<std::size_t>((y * width_bytes + c) * 4 + plane));
                for (int bit = 0; bit < 8; ++bit)
                    if (byte & (0x80 >> bit))
                        b.pixels[static_cast<std::size_t>(y * b.width + c * 8 + bit)] |= 1 << plane;
            }
    return b;
}

struct Slot {
    int offset, width_bytes, height;
};

// The game derives its bitmap pointers from these fixed offsets.
constexpr std::array<Slot, 11> kSlots = {{{0, 2, 36},
                                          {292, 6, 48},
                                          {1448, 6, 48},
                                          {2604, 6, 48},
                                          {3760, 8, 18},
                                          {4340, 6, 50},
                                          {5544, 6, 50},
                                          {6748, 3, 15},
                                          {6932, 3, 15},
                                          {7116, 3, 15},
                                          {7300, 3, 15}}};
enum Index {
    kShot,
    kFrame1,
    kFrame3,
    kFrame2,
    kLauncher,
    kHitWrong,
    kHitRight,
    kMark2,
    kMark3,
    kMark1,
    kMarkEmpty
};

class ShooterMapy : public ::testing::Test {
  protected:
    void SetUp() override { file = read_run_file("mapy.bin"); }
    Bitmap bitmap(Index i) const {
        return decode_bitmap(file, static_cast<std::size_t>(kSlots[i].offset));
    }
    Bytes file;
};

// The playfield picture found the way the program finds it: each plane after the marker
// 01 02 03, searching from the start of the data and then after the previous plane.
class Playfield {
  public:
    Playfield() {
        const std::span<const std::uint8_t> blob = shooter::playfield_picture();
        std::size_t from = 0;
        for (auto& plane : planes_) {
            const std::array<std::uint8_t, 3> marker = {1, 2, 3};
            auto it = std::search(blob.begin() + static_cast<std::ptrdiff_t>(from), blob.end(),
                                  marker.begin(), marker.end());
            if (it == blob.end() || blob.end() - it < 3 + 38400) {
                ok_ = false;
                return;
            }
            plane = blob.subspan(static_cast<std::size_t>(it - blob.begin()) + 3, 38400);
            from = static_cast<std::size_t>(plane.data() - blob.data()) + 38400;
        }
    }
    bool ok() const { return ok_; }
    int at(int x, int y) const {
        const std::size_t byte = static_cast<std::size_t>(y * 80 + x / 8);
        int colour = 0;
        for (std::size_t k = 0; k < 4; ++k)
            colour |= ((planes_[k][byte] >> (7 - x % 8)) & 1) << static_cast<int>(k);
        return colour;
    }

  private:
    std::array<std::span<const std::uint8_t>, 4> planes_;
    bool ok_ = true;
};

TEST_F(ShooterMapy, BitmapsSitAtTheirFixedOffsetsWithTheirSizes) {
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const Slot& s = kSlots[i];
        SCOPED_TRACE("bitmap " + std::to_string(i));
        ASSERT_LT(static_cast<std::size_t>(s.offset + 3), file.size());
        EXPECT_EQ(file[s.offset] | file[s.offset + 1] << 8, s.width_bytes);
        EXPECT_EQ(file[s.offset + 2] | file[s.offset + 3] << 8, s.height);
        const int end = s.offset + 4 + 4 * s.width_bytes * s.height;
        if (i + 1 < kSlots.size()) {
            EXPECT_EQ(end, kSlots[i + 1].offset);
        } else {
            EXPECT_EQ(static_cast<std::size_t>(end), file.size());
        }
    }
}

TEST_F(ShooterMapy, EachStageHasItsColourInItsFrameAndMark) {
    // Frame type t and the marks go with the stage colours the game writes the letters in:
    // stage 1 colour 10, stage 2 colour 9, stage 3 colour 12.
    struct Case {
        Index frame, mark;
        int colour;
    };
    const std::array<int, 3> stage_colours = {10, 9, 12};
    for (const Case& c :
         {Case{kFrame1, kMark1, 10}, Case{kFrame2, kMark2, 9}, Case{kFrame3, kMark3, 12}}) {
        SCOPED_TRACE("stage colour " + std::to_string(c.colour));
        const Bitmap frame = bitmap(c.frame), mark = bitmap(c.mark);
        EXPECT_GT(frame.count(c.colour), 200);
        EXPECT_GT(mark.count(c.colour), 40);
        for (int other : stage_colours)
            if (other != c.colour) {
                EXPECT_EQ(frame.count(other), 0);
                EXPECT_EQ(mark.count(other), 0);
            }
    }
}

TEST_F(ShooterMapy, FrameInsideIsPlainWhereTheLetterIsDrawn) {
    // The glyph is centred on pixel 23,23 in the stage colour with a black edge.
    for (Index i : {kFrame1, kFrame2, kFrame3}) {
        const Bitmap frame = bitmap(i);
        const int inside = frame.at(23, 23);
        EXPECT_TRUE(inside != 0 && inside != 9 && inside != 10 && inside != 12) << inside;
        for (int y = 10; y <= 37; ++y)
            for (int x = 10; x <= 37; ++x) ASSERT_EQ(frame.at(x, y), inside) << x << "," << y;
    }
}

TEST_F(ShooterMapy, ShotHasItsNoseOnTheTopRow) {
    // The game tests hits against the shot's top row.
    const Bitmap shot = bitmap(kShot);
    int drawn = 0;
    for (int x = 0; x < shot.width; ++x) drawn += shot.at(x, 0) != 13;
    EXPECT_GT(drawn, 0);
}

TEST_F(ShooterMapy, LauncherCarriesTrackMarginsAndTheFrameLineItCovers) {
    // Moved 8 pixels a frame and copied unclipped at row 435, byte columns 16-70: its side
    // margins must be the track's colour, its top rows what the picture shows there.
    const Bitmap launcher = bitmap(kLauncher);
    for (int y = 2; y < launcher.height; ++y)
        for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 56, 57, 58, 59, 60, 61, 62, 63})
            ASSERT_EQ(launcher.at(x, y), 3) << x << "," << y;
    const Playfield picture;
    ASSERT_TRUE(picture.ok());
    for (int column = 16; column <= 70; ++column)
        for (int y = 0; y < launcher.height; ++y)
            for (int x = 0; x < launcher.width; ++x)
                if (y < 2 || x < 8 || x >= 56) {
                    ASSERT_EQ(launcher.at(x, y), picture.at(column * 8 + x, 435 + y))
                        << "column " << column << ", pixel " << x << "," << y;
                }
}

TEST_F(ShooterMapy, MarksFitTheProgressColumnsOfThePicture) {
    // Stage s, place n is copied to row 370 - 38n, pixel column 32s - 16: its first pixel
    // column lies on the line left of the column, and the sides of a mark are column colour.
    // The empty place is what the picture shows at every place, so taking a mark away puts
    // back the column as it started.
    const Playfield picture;
    ASSERT_TRUE(picture.ok());
    const Bitmap empty = bitmap(kMarkEmpty);
    for (Index i : {kMark1, kMark2, kMark3, kMarkEmpty}) {
        const Bitmap mark = bitmap(i);
        for (int y = 0; y < mark.height; ++y) {
            EXPECT_EQ(mark.at(1, y), 3);
            EXPECT_EQ(mark.at(23, y), 3);
            for (int stage = 1; stage <= 3; ++stage)
                for (int place = 1; place <= 8; ++place)
                    ASSERT_EQ(mark.at(0, y), picture.at(32 * stage - 16, 370 - 38 * place + y));
        }
    }
    for (int stage = 1; stage <= 3; ++stage)
        for (int place = 1; place <= 8; ++place)
            for (int y = 0; y < empty.height; ++y)
                for (int x = 0; x < empty.width; ++x)
                    ASSERT_EQ(picture.at(32 * stage - 16 + x, 370 - 38 * place + y), empty.at(x, y))
                        << "stage " << stage << " place " << place;
}

TEST(ShooterPlayfield, FourPlanesFollowTheirMarkersAndNoOtherMarkerExists) {
    const std::span<const std::uint8_t> blob = shooter::playfield_picture();
    const std::array<std::uint8_t, 3> marker = {1, 2, 3};
    std::vector<std::size_t> found;
    for (auto it = std::search(blob.begin(), blob.end(), marker.begin(), marker.end());
         it != blob.end(); it = std::search(it + 1, blob.end(), marker.begin(), marker.end()))
        found.push_back(static_cast<std::size_t>(it - blob.begin()));
    ASSERT_EQ(found.size(), 4u);
    for (std::size_t k = 1; k < found.size(); ++k) EXPECT_EQ(found[k], found[k - 1] + 3 + 38400);
    EXPECT_EQ(blob.size(), found[3] + 3 + 38400);
}

TEST(ShooterPlayfield, RegionsHaveTheirColoursAndFramesAroundThem) {
    const Playfield picture;
    ASSERT_TRUE(picture.ok());
    struct Region {
        const char* name;
        int x0, y0, x1, y1, colour;
    };
    const Region regions[] = {
        {"play area", 129, 26, 625, 434, 13},       {"launcher track", 126, 437, 628, 453, 3},
        {"progress column 1", 17, 29, 41, 370, 3},  {"progress column 2", 49, 29, 73, 370, 3},
        {"progress column 3", 81, 29, 105, 370, 3}, {"target box", 12, 392, 110, 453, 14}};
    auto is_frame = [](int c) { return c == 4 || c == 6; };
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        const int cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
        for (auto [x, y] : {std::pair{r.x0, r.y0},
                            {r.x1, r.y0},
                            {r.x0, r.y1},
                            {r.x1, r.y1},
                            {cx, cy},
                            {cx, r.y0},
                            {cx, r.y1},
                            {r.x0, cy},
                            {r.x1, cy}})
            EXPECT_EQ(picture.at(x, y), r.colour) << x << "," << y;
        for (auto [x, y] : {std::pair{cx, r.y0 - 1},
                            {cx, r.y1 + 1},
                            {r.x0 - 1, cy},
                            {r.x1 + 1, cy},
                            {r.x0 - 1, r.y0 - 1},
                            {r.x1 + 1, r.y1 + 1}})
            EXPECT_TRUE(is_frame(picture.at(x, y))) << x << "," << y << " is " << picture.at(x, y);
    }
    // The background around the frames.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {118, 240}, {320, 470}})
        EXPECT_EQ(picture.at(x, y), 7) << x << "," << y;
}

TEST(ShooterPalette, HoldsSixtyFourDacEntriesWithReadableTextColours) {
    const Bytes palette = read_run_file("paleta.rgb");
    ASSERT_EQ(palette.size(), 192u);
    for (std::uint8_t v : palette) ASSERT_LE(v, 63);
    // Colour numbers 0-15 show DAC entries 0-5, 20, 7, 56-63 in mode 0x12.
    const std::array<int, 16> dac = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    auto rgb = [&](int colour) {
        const std::size_t e = static_cast<std::size_t>(dac[static_cast<std::size_t>(colour)]) * 3;
        return std::array<int, 3>{palette[e], palette[e + 1], palette[e + 2]};
    };
    EXPECT_EQ(rgb(0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(15), (std::array<int, 3>{63, 63, 63}));
    auto luminance = [&](int colour) {
        double l = 0;
        const std::array<double, 3> weight = {0.2126, 0.7152, 0.0722};
        for (std::size_t i = 0; i < 3; ++i) {
            const double c = rgb(colour)[i] / 63.0;
            l += weight[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    auto contrast = [&](int a, int b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // Letters in the stage colours on the options screen (3) and the stage colours' frames on
    // the play area (13) must stand out; option headings and prompts (11, 14) on 3 as well.
    for (int text : {9, 10, 12}) {
        EXPECT_GE(contrast(text, 3), 3.0) << "colour " << text << " on 3";
        EXPECT_GE(contrast(text, 13), 1.5) << "colour " << text << " on 13";
    }
    for (int text : {11, 14}) EXPECT_GE(contrast(text, 3), 4.5) << "colour " << text << " on 3";
    // Black letter edges on the light backgrounds.
    for (int background : {11, 13, 14, 15}) EXPECT_GE(contrast(0, background), 7.0) << background;
}

TEST(ShooterSamples, FitTheLoaderAndSoundOnTheSpeakerToo) {
    // The loader takes files of up to 65 000 bytes; the speaker plays a byte above 0x7F as
    // "on", so a sample must switch between the two often enough to be heard.
    struct Case {
        const char* name;
        double min_seconds, max_seconds;
    };
    double lowest = 0, highest = -200;
    for (const Case& c : {Case{"expl.sam", 0.3, 1.0}, Case{"mon.sam", 0.3, 1.0},
                          Case{"kam.sam", 0.005, 1.0}, Case{"mons.sam", 0.005, 1.0}}) {
        SCOPED_TRACE(c.name);
        const Bytes sample = read_run_file(c.name);
        // As loud as each other on the card and the converter: RMS levels over their own
        // durations within 1 dB.
        std::vector<float> x;
        for (std::uint8_t v : sample) x.push_back(static_cast<float>(v - 128) / 128.0f);
        const double db =
            tools::to_db(tools::loudness(std::span<const float>(x), shooter_data::kSampleRate).rms);
        lowest = std::min(lowest, db);
        highest = std::max(highest, db);
        ASSERT_FALSE(sample.empty());
        EXPECT_LT(sample.size(), 65000u);
        EXPECT_GE(sample.size() / 10000.0, c.min_seconds);
        EXPECT_LE(sample.size() / 10000.0, c.max_seconds);
        int switches = 0;
        for (std::size_t i = 1; i < sample.size(); ++i)
            switches += (sample[i] > 0x7F) != (sample[i - 1] > 0x7F);
        EXPECT_GT(switches, static_cast<int>(sample.size() / 100));
        // Starts and ends at rest, one step below the zero line: no click on the card when
        // it begins or is cut off, and the speaker, whose port keeps the last byte played
        // (0x80 would be "on", a tone that goes on sounding), is left off.
        EXPECT_NEAR(sample.front(), 0x80, 8);
        EXPECT_EQ(sample.back(), 0x7F);
    }
    EXPECT_LE(highest - lowest, 1.0) << "from " << lowest << " to " << highest << " dBFS";
}

TEST(ShooterConfig, SelectsTheSoundBlaster) {
    const Bytes config = read_run_file("konfig.rj");
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config[1], 'b');
}

// The generator's guards: it refuses to write data the game would misread.

TEST(ShooterDatagen, RefusesAPictureHoldingThePlaneMarker) {
    // Colour 1 at pixels 7, 14, 22 and 23 of row 0 makes plane 0 start 01 02 03, which a
    // search would take for the second plane.
    shooter_data::IndexedImage screen(640, 480, 0);
    for (int x : {7, 14, 22, 23}) screen.set(x, 0, 1);
    EXPECT_THROW(shooter_data::build_playfield_blob(shooter_data::to_planes(screen)),
                 std::runtime_error);
    screen.set(22, 0, 0);  // 01 02 01: harmless
    const std::vector<std::uint8_t> blob =
        shooter_data::build_playfield_blob(shooter_data::to_planes(screen));
    EXPECT_EQ(shooter_data::from_planes(shooter_data::locate_planes(blob)).at(14, 0), 1);
}

TEST(ShooterDatagen, RefusesABitmapOfTheWrongSize) {
    std::array<shooter_data::IndexedImage, 11> bitmaps;
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        bitmaps[i] = shooter_data::IndexedImage(kSlots[i].width_bytes * 8, kSlots[i].height, 13);
    EXPECT_EQ(shooter_data::build_mapy(bitmaps).size(), 7484u);
    bitmaps[kLauncher] = shooter_data::IndexedImage(64, 17, 13);
    EXPECT_THROW(shooter_data::build_mapy(bitmaps), std::runtime_error);
}

TEST(ShooterDatagen, PixelArtNeedsAKeyForEveryCharacterAndEveryColourName) {
    const std::string good = "key . 13\nkey S stage\nart\n.S\nS.\nend\n";
    const shooter_data::PixelArt art = shooter_data::parse_pixel_art(good, "good");
    EXPECT_EQ(shooter_data::render_pixel_art(art, {{"stage", 9}}).at(1, 0), 9);
    EXPECT_THROW(shooter_data::render_pixel_art(art), std::runtime_error);
    for (const char* bad : {"key . 13\nart\n.x\nend\n", "key . 13\nart\n..\n.\nend\n",
                            "key . 16\nart\n.\nend\n", "key . 13\nart\n..\n"}) {
        EXPECT_THROW(shooter_data::parse_pixel_art(bad, "bad"), std::runtime_error) << bad;
    }
}

}  // namespace

// What the tools share: their main()'s argument handling and exit status, the files they
// write and read whole, the byte rows of generated sources, and the PNG files of their
// contact sheets read back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/common/byte_rows.h"
#include "tools/common/loudness.h"
#include "tools/common/output_files.h"
#include "tools/common/png_file.h"
#include "tools/common/tool_main.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the tests that touch the disk: SetUp names the folder each test works in and
// TearDown deletes it with all its contents, so a test need not clean up after itself. Tests that
// work in memory alone use plain TEST.
class ToolsCommonTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = pc::testing::fresh_scratch_dir("tools-common"); }
    void TearDown() override { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

// Reads with the standard library rather than tools::read_text, so that write_file is checked
// independently of it. Binary mode keeps line ends as they are; a file that cannot be opened gives
// an empty string.
std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs tool_main with `args` after the program name; the status and what went to stderr.
struct Outcome {
    int status;
    std::string err;
    std::vector<std::string> seen;  // the arguments the work was given
};
// Takes `args` by value because tool_main wants writable char pointers: they point into this copy,
// which lives until the call returns.
Outcome run_tool(std::vector<std::string> args, bool fail) {
    args.insert(args.begin(), "tool");
    std::vector<char*> argv;
    // The reference is needed: a loop copy would die at the end of each turn and leave its pointer
    // dangling. The program name is inserted before this, as growing `args` later could move the
    // strings.
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream err;
    // std::cerr is process-wide, so its buffer is swapped for the string's only while the tool
    // runs.
    std::streambuf* const old = std::cerr.rdbuf(err.rdbuf());
    Outcome out{};
    out.status =
        tools::tool_main(static_cast<int>(argv.size()), argv.data(), {"maker", "maker IN OUT", 2},
                         [&](const std::vector<std::string>& a) {
                             // Recorded before the throw, so that a failing run still shows which
                             // arguments the work received.
                             out.seen = a;
                             if (fail) throw std::runtime_error("no IN here");
                         });
    // Must come before `err` goes out of scope, or std::cerr would keep a pointer to a destroyed
    // buffer.
    std::cerr.rdbuf(old);
    out.err = err.str();
    return out;
}

TEST(ToolMain, StatusAndMessagesFollowTheArgumentsAndTheWork) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool fail;
        int status;
        std::string err;
        std::vector<std::string> seen;
    };
    // An empty `seen` stands for work that was not run; the failure case expects both arguments
    // there, since its work starts and then throws.
    const Case cases[] = {
        {"the right arguments", {"a", "b"}, false, 0, "", {"a", "b"}},
        {"too few: the usage line, no work", {"a"}, false, 2, "usage: maker IN OUT\n", {}},
        {"too many: the usage line", {"a", "b", "c"}, false, 2, "usage: maker IN OUT\n", {}},
        {"a failure: its message after the name",
         {"a", "b"},
         true,
         1,
         "maker: no IN here\n",
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = run_tool(c.args, c.fail);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.err, c.err);
        EXPECT_EQ(out.seen, c.seen);
    }
}

TEST_F(ToolsCommonTest, WritesAndReadsWholeFiles) {
    // Bytes that careless handling would change: a zero ends a C string, and text mode on some
    // systems translates '\n' or stops at 0x1A.
    const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, '\n', 0x1A, 0};
    tools::write_file(dir() / "data.bin", bytes);
    // The length 6 is given because the literal holds zeros; without it the string would end at
    // the first one and be empty.
    EXPECT_EQ(bytes_of(dir() / "data.bin"), std::string("\0\1\xFF\n\x1A\0", 6));
    // Two bytes over six: had the file not been cut to nothing first, four old bytes would follow
    // the new text.
    tools::write_file(dir() / "data.bin", "xb");  // written again: only the new text
    EXPECT_EQ(tools::read_text(dir() / "data.bin"), "xb");
    tools::write_file(dir() / "empty", std::string());
    EXPECT_TRUE(fs::exists(dir() / "empty"));
    EXPECT_EQ(tools::read_text(dir() / "empty"), "");
}

TEST_F(ToolsCommonTest, AFileThatCannotBeWrittenOrReadIsNamed) {
    // The parent folder is not created, so opening the file fails for writing as well as for
    // reading.
    const fs::path nowhere = dir() / "no-such-folder" / "out.bin";
    try {
        tools::write_file(nowhere, "x");
        // Reached only when nothing was thrown. An exception of a type other than
        // std::runtime_error is not caught here and fails the test through the framework.
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
    }
    try {
        tools::read_text(nowhere);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
    }
    try {
        tools::write_png(nowhere, tools::PngFormat{}, [](int) { return nullptr; });
        ADD_FAILURE() << "PNG written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
    }
}

TEST(ByteRows, RowsOfHexLiteralsIndentedAndEachEnded) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t per_row;
        std::string text;
    };
    // Three bytes at two a row give one full row and a row of one, and both end in a comma and a
    // line break.
    const Case cases[] = {
        {"no bytes, no rows", {}, 8, ""},
        {"a short last row is ended too", {0x00, 0x0A, 0xFF}, 2, "    0x00, 0x0A,\n    0xFF,\n"},
        {"full rows only", {0x3C, 0x7E}, 2, "    0x3C, 0x7E,\n"},
        {"one a row", {0x01, 0x80}, 1, "    0x01,\n    0x80,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::byte_rows(c.bytes, c.per_row), c.text);
    }
}

// The file's pixels as 0xRRGGBBAA, read with libpng's simplified reader.
std::vector<std::uint32_t> read_png(const fs::path& path, int& width, int& height) {
    png_image image{};
    // libpng's simplified reader expects a zeroed structure with the version set before its first
    // call.
    image.version = PNG_IMAGE_VERSION;
    // On failure the result is empty and `width` and `height` stay as the caller set them.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Set after the header is read and before the size is taken: it asks libpng to convert any
    // file to four bytes a pixel, with alpha 255 where the file has none, and PNG_IMAGE_SIZE
    // depends on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> out;
    // Each byte is widened before its shift, as 255 << 24 does not fit a signed int. The bytes
    // 255, 0, 0, 255 become 0xFF0000FF.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.push_back(std::uint32_t{rgba[i]} << 24 | std::uint32_t{rgba[i + 1]} << 16 |
                      std::uint32_t{rgba[i + 2]} << 8 | rgba[i + 3]);
    return out;
}

TEST_F(ToolsCommonTest, EveryKindOfPngReadsBackAsWritten) {
    // A 3 x 2 picture: red, green, blue over white, black and a see-through grey.
    const std::vector<std::uint32_t> expected = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF,
                                                 0xFFFFFFFF, 0x000000FF, 0x80808040};
    struct Case {
        const char* what;
        tools::PngColours colours;
        std::vector<std::uint8_t> samples;  // both rows
        bool smallest;
        std::vector<std::uint32_t> pixels;
    };
    // RGB and palette files carry no alpha here, so the grey comes back with FF in place of 40.
    const std::vector<std::uint32_t> opaque = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF,
                                               0xFFFFFFFF, 0x000000FF, 0x808080FF};
    const Case cases[] = {
        {"RGB",
         tools::PngColours::kRgb,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128},
         false,
         opaque},
        {"RGBA, smallest",
         tools::PngColours::kRgba,
         {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
          255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 64},
         true,
         expected},
        {"palette", tools::PngColours::kPalette, {1, 2, 3, 4, 0, 5}, false, opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tools::PngFormat format;
        format.width = 3;
        format.height = 2;
        format.colours = c.colours;
        format.smallest = c.smallest;
        if (c.colours == tools::PngColours::kPalette)
            format.palette = {{0, 0, 0},   {255, 0, 0},     {0, 255, 0},
                              {0, 0, 255}, {255, 255, 255}, {128, 128, 128}};
        // Both rows lie in one array, so half of it is a row: 18 / 2 = 9 bytes for RGB, 24 / 2 =
        // 12 for RGBA, 6 / 2 = 3 for the palette.
        const std::size_t row_bytes = c.samples.size() / 2;
        const auto row = [&](int y) { return c.samples.data() + y * row_bytes; };
        tools::write_png(dir() / "a.png", format, row);
        tools::write_png(dir() / "b.png", format, row);
        // Start at 0 so that a failed read also fails the size checks.
        int width = 0, height = 0;
        EXPECT_EQ(read_png(dir() / "a.png", width, height), c.pixels);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(bytes_of(dir() / "a.png"), bytes_of(dir() / "b.png")) << "the same bytes";
    }
}

// The loudness the games' sounds are balanced by: the RMS level of what sounds, from its
// onset to where it falls 60 dB below its peak, silences left out.
TEST(Loudness, IsTheLevelOfWhatSoundsFromOnsetToEnd) {
    constexpr double kRate = 48000;
    const auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
    // `parts` bursts of a 440 Hz sine of amplitude 0.5, each `burst` s long, `gap` s apart,
    // after 0.1 s of silence; then `floor` (a 3 kHz sine of that amplitude) for a second.
    const auto signal = [&](int parts, double burst, double gap, double floor) {
        // One burst of 0.1 s without a gap gives 0.1 + 0.1 + 1.0 = 1.2 s, about 57600 samples.
        std::vector<float> x(at(0.1 + parts * (burst + gap) + 1.0), 0.0f);
        for (int p = 0; p < parts; ++p)
            for (std::size_t i = at(0.1 + p * (burst + gap));
                 i < at(0.1 + p * (burst + gap) + burst); ++i)
                x[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
        for (std::size_t i = at(0.1 + parts * (burst + gap)); i < x.size(); ++i)
            x[i] = static_cast<float>(floor * std::sin(2 * std::numbers::pi * 3000 * i / kRate));
        return x;
    };
    struct Case {
        const char* what;
        int parts;
        double burst, gap, floor;
        double sounding;  // seconds
    };
    // A sine's RMS is its amplitude over the square root of 2: 0.354, about -9 dB.
    const double sine_rms = 0.5 / std::sqrt(2.0);
    // In the last case the threshold is 0.5 / 1000 = 0.0005: the floor's peaks of 0.0006 pass it,
    // but its RMS of about 0.00042 does not, so it must not lengthen the sound.
    for (const Case& c : {
             Case{"one burst", 1, 0.1, 0, 0, 0.1},
             Case{"three blips with silence between", 3, 0.03, 0.1, 0, 0.09},
             Case{"a floor whose level is below the threshold though its peaks pass it", 1, 0.1, 0,
                  0.0006, 0.1},
         }) {
        SCOPED_TRACE(c.what);
        const std::vector<float> x = signal(c.parts, c.burst, c.gap, c.floor);
        const tools::Loudness l = tools::loudness(std::span<const float>(x), kRate);
        // Stops the test here, since the figures below mean nothing without a sound.
        ASSERT_TRUE(l.sounds);
        // To within half of the 10 ms window that tells sound from silence.
        EXPECT_NEAR(tools::to_db(l.rms), tools::to_db(sine_rms), 0.3);
        EXPECT_NEAR(l.sounding / kRate, c.sounding, 0.005);
        // Tighter than the end's tolerance: only zeros come before the burst, so trimming finds
        // its first loud sample. After it, floor peaks within half a window can still be kept.
        EXPECT_NEAR(l.onset / kRate, 0.1, 0.001);
        // The last gap is taken off because no burst follows it: three blips end at 0.1 + 3 * 0.13
        // - 0.1 = 0.39 s.
        EXPECT_NEAR(l.end / kRate, 0.1 + c.parts * (c.burst + c.gap) - c.gap, 0.005);
    }
    // A tail 40 dB down is part of the sound: it lasts to the end and lowers the level.
    const std::vector<float> tail = signal(1, 0.1, 0, 0.005);
    const tools::Loudness l = tools::loudness(std::span<const float>(tail), kRate);
    EXPECT_NEAR(l.end / kRate, 1.2, 0.002);
    // The burst fills 0.1 s of a 1.1 s sound and the tail adds almost no energy, so the level
    // drops by about 10 log10(11) = 10.4 dB.
    EXPECT_LT(tools::to_db(l.rms), tools::to_db(sine_rms) - 9.0);
    // Nothing at all: no sound.
    const std::vector<float> silence(1000, 0.0f);
    // A zero peak has to return early: with a threshold of 0, each zero sample would pass the "at
    // least" comparisons and count as sound.
    EXPECT_FALSE(tools::loudness(std::span<const float>(silence), kRate).sounds);
}

}  // namespace

// crates: wczytanie_fontu reads the large font only; znaczek reads the emblem and the
// small font every time and writes the credits block in colour 11.
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "common/credits.h"
#include "common/text.h"
#include "display_fixture.h"

namespace {

using namespace display_test;
using Pixel = std::pair<int, int>;

class CratesTextTest : public DisplayTest {
  protected:
    void remove(const char* name) { std::filesystem::remove(dir() / name); }
    void write_emblem_files() {
        write_file("Z.BIN", std::vector<std::uint8_t>(2048, 0x81));
        write_file("e14x8.fon", fontm_image());
    }
};

// The fixture's SetUp clears fontm, so a nonzero byte there would mean that the small font had
// been read too.
TEST_F(CratesTextTest, WczytanieFontuReadsOnlyTheLargeFont) {
    const auto large = Font2kImage::complete().bytes();
    write_file("font24.2kf", large);
    wczytanie_fontu();  // no e14x8.fon here, and none needed
    EXPECT_EQ(std::memcmp(font_2k, large.data(), large.size()), 0);
    for (std::uint8_t b : fontm) ASSERT_EQ(b, 0);
}

// The first call runs before any font file is written; each later one meets a file that exists but
// breaks one rule of the format.
TEST_F(CratesTextTest, WczytanieFontuStopsOnAMissingOrBrokenLargeFont) {
    expect_data_error([] { wczytanie_fontu(); }, {"font24.2kf"});
    for (const auto& [what, bytes] : broken_large_fonts()) {
        SCOPED_TRACE(what);
        write_file("font24.2kf", bytes);
        expect_data_error([] { wczytanie_fontu(); }, {"font24.2kf"});
    }
}

TEST_F(CratesTextTest, ZnaczekWritesTheCreditsBlock) {
    write_emblem_files();
    // Only the rows checked below are painted. The check covers their full width, so it also fails
    // if the emblem reaches into them.
    paint_background(400, 479);
    const auto free_before = m().heap().bytes_free();

    znaczek();

    const auto image = fontm_image();
    std::set<Pixel> painted;
    // Fifteen spaces put the heading's first letter in column 9 + 15 = 24, at x = 192.
    const std::string heading = std::string(15, ' ') + "OPRACOWALI:";
    const char* lines[5] = {heading.c_str(), kCreditsLines[0], kCreditsLines[1], kCreditsLines[2],
                            kCreditsLines[3]};
    for (int n = 0; n < 5; ++n)
        for (int i = 0; lines[n][i] != '\0'; ++i)
            for (int row = 0; row < 14; ++row)
                for (int b = 0; b < 8; ++b)
                    if ((image[static_cast<std::uint8_t>(lines[n][i]) * 14 + row] >> (7 - b)) & 1)
                        painted.insert({(9 + i) * 8 + b, 418 + 12 * n + row});
    for (int y = 400; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(vga().pixel(x, y), painted.count({x, y}) ? 11 : background(x, y))
                << x << "," << y;
    // Whatever znaczek takes from the DOS heap while it runs has to be given back by the time it
    // returns.
    EXPECT_EQ(m().heap().bytes_free(), free_before);
}

TEST_F(CratesTextTest, ZnaczekReadsTheSmallFontAgainEveryTime) {
    write_emblem_files();
    znaczek();
    // A uniform 0x42 differs from the pattern the first call loaded, so a font kept from that call
    // would fail the comparison.
    std::vector<std::uint8_t> other(kFontmSize, 0x42);
    write_file("e14x8.fon", other);
    znaczek();
    EXPECT_EQ(std::memcmp(fontm, other.data(), kFontmSize), 0);
}

TEST_F(CratesTextTest, ZnaczekStopsOnMissingFilesBeforeDrawing) {
    const Planes before = planes();
    expect_data_error([] { znaczek(); }, {"Z.BIN", "e14x8.fon"});
    write_file("Z.BIN", std::vector<std::uint8_t>(2048, 0));
    // One 14-byte glyph short, so the file exists but its size is wrong. Its set bits would show
    // on the planes if the text were drawn anyway.
    write_file("e14x8.fon", std::vector<std::uint8_t>(kFontmSize - 14, 0xFF));
    expect_data_error([] { znaczek(); }, {"e14x8.fon"});
    remove("Z.BIN");
    write_file("e14x8.fon", fontm_image());
    expect_data_error([] { znaczek(); }, {"Z.BIN"});
    EXPECT_EQ(planes(), before);
}

}  // namespace

// check_font_2k: every character the programs write needs a record that lies inside the
// bytes read, with a width and height of at least 1 and both layers inside.
#include <string>
#include <vector>

#include "common/text.h"
#include "display_fixture.h"

namespace {

using display_test::Font2kImage;

// Passes font images to check_font_2k, whose answer is an empty string for a usable font and some
// other text for a rejected one. The images start from Font2kImage::complete(), and the tests then
// redirect a table entry, add a bad record or cut bytes off the end.
std::string check(const std::vector<std::uint8_t>& image) {
    return check_font_2k(image.data(), image.size());
}

TEST(CheckFont2k, AcceptsAFontWithAGlyphForEveryCharacterWritten) {
    EXPECT_EQ(check(Font2kImage::complete().bytes()), "");
    EXPECT_EQ(check(Font2kImage::complete().bytes(kFont2kSize)), "");
}

TEST(CheckFont2k, IgnoresCharactersThatNoTextContains) {
    auto image = Font2kImage::complete();
    // 0xFFFF points far beyond this image, so the check passes only if it skips the entries of
    // unused characters; the zero-sized '@' shows the same for a bad record.
    image.set_entry('#', 0xFFFF).set_entry(0x01, 0xFFFF).set_entry(0xFF, 0xFFFF);
    image.add('@', {0, 0, 0, 0, {}, {}});
    EXPECT_EQ(check(image.bytes()), "");
}

TEST(CheckFont2k, RejectsEveryUnusableGlyph) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
    };
    const auto complete = Font2kImage::complete();
    // Copies the complete font before changing it, so no case inherits the damage of another.
    const auto with = [&](auto change) {
        auto image = complete;
        change(image);
        return image.bytes();
    };
    const auto bytes = complete.bytes();
    // A record that starts 4 bytes before the end: its layers run past the bytes read.
    auto layers_past = bytes;
    {
        Font2kImage image = complete;
        // Entries count from the end of the 512-byte table (256 entries of 2 bytes): size - 512
        // points exactly at the old end, where the 4 header bytes are appended without layers.
        image.set_entry('z', static_cast<std::uint16_t>(bytes.size() - 512));
        layers_past = image.bytes();
        layers_past.insert(layers_past.end(), {2, 2, 1, 9});
    }
    const Case cases[] = {
        {"shorter than the table", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 300)},
        {"Polish letter pointing past the end", with([&](Font2kImage& i) {
             i.set_entry(0xA7, static_cast<std::uint16_t>(bytes.size()));
         })},
        {"capital pointing far outside", with([](Font2kImage& i) { i.set_entry('Q', 0xFFF0); })},
        {"header cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 5)},
        {"zero width", with([](Font2kImage& i) {
             i.add('5', {0, 3, 1, 9, {}, {}});
         })},
        {"zero height", with([](Font2kImage& i) {
             i.add('!', {2, 0, 1, 9, {}, {}});
         })},
        {"layers past the end", layers_past},
        {"second layer past the end", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)},
    };
    // EXPECT_NE lets the remaining cases run after a failure, and the label tells which one was
    // accepted.
    for (const Case& c : cases) EXPECT_NE(check(c.image), "") << c.what;
}

}  // namespace

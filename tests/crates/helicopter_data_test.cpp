// The helicopter images built into the program, checked against how the game draws them:
// image x mod 8 at byte column x div 4, so that the body moves 2 pixels with every unit of x
// and the rotors turn, the crate hanging 12 units to the right (its 32-pixel frame from pixel
// 2 x + 26) right under the last row.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "crates/htab.h"

namespace {

using crates::kHelicopterBytes;
using crates::kHelicopterImages;
using crates::kHelicopterRows;
constexpr int kWidth = 8 * kHelicopterBytes;
constexpr int kRotorRows = 9;  // rows 0-8 carry the rotors, rows 9-21 the body

bool pixel(int image, int x, int y) {
    if (x < 0 || x >= kWidth) return false;
    const std::uint8_t byte = crates::htab[static_cast<std::size_t>(
        (image * kHelicopterRows + y) * kHelicopterBytes + x / 8)];
    return (byte & (0x80 >> (x % 8))) != 0;
}

int shift(int image) {
    return 2 * (image % 4);
}

TEST(HelicopterImages, TheBodyIsImageZeroShiftedTwoPixelsAnImage) {
    for (int i = 1; i < kHelicopterImages; ++i)
        for (int y = kRotorRows; y < kHelicopterRows; ++y)
            for (int x = 0; x < kWidth; ++x) {
                SCOPED_TRACE("image " + std::to_string(i) + " at " + std::to_string(x) + ", " +
                             std::to_string(y));
                EXPECT_EQ(pixel(i, x, y), pixel(0, x - shift(i), y));
            }
    // Nothing of image 0 is pushed out of the last image's 64 pixels.
    for (int y = 0; y < kHelicopterRows; ++y)
        for (int x = kWidth - shift(3); x < kWidth; ++x) EXPECT_FALSE(pixel(0, x, y)) << x;
}

TEST(HelicopterImages, TheFirstByteColumnIsSkySoFlyingRightLeavesNoTrail) {
    // At 8 pixels a step the image moves one byte column and the column it leaves is not
    // drawn again.
    for (int i = 0; i < kHelicopterImages; ++i)
        for (int y = 0; y < kHelicopterRows; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_FALSE(pixel(i, x, y)) << i << ": " << x << ", " << y;
}

TEST(HelicopterImages, TheRotorsShowEightDifferentPhasesThatMoveWithTheBody) {
    using Rotor = std::array<bool, kWidth * kRotorRows>;
    std::array<Rotor, kHelicopterImages> rotors{};
    for (int i = 0; i < kHelicopterImages; ++i)
        for (int y = 0; y < kRotorRows; ++y)
            for (int x = 0; x < kWidth; ++x)
                rotors[static_cast<std::size_t>(i)][static_cast<std::size_t>(y * kWidth + x)] =
                    pixel(i, x + shift(i), y);
    for (int a = 0; a < kHelicopterImages; ++a) {
        bool drawn = false;
        for (bool b : rotors[static_cast<std::size_t>(a)]) drawn = drawn || b;
        EXPECT_TRUE(drawn) << "image " << a;
        for (int b = a + 1; b < kHelicopterImages; ++b)
            EXPECT_NE(rotors[static_cast<std::size_t>(a)], rotors[static_cast<std::size_t>(b)])
                << "images " << a << " and " << b;
    }
    // Whatever the phase, the parts that hold the rotor stay put: some rotor pixels are the
    // same in every image once the shift is undone.
    int common = 0;
    for (std::size_t k = 0; k < rotors[0].size(); ++k) {
        bool all = true;
        for (const Rotor& r : rotors) all = all && r[k];
        common += all;
    }
    EXPECT_GT(common, 0);
}

TEST(HelicopterImages, TheHookHangsOverTheMiddleOfTheCrate) {
    // The crate's frame starts 26 pixels right of the helicopter's left edge and is 32 wide:
    // its middle lies between pixels 41 and 42, where the hook is, widened to 40-43 in the
    // bottom row on which the crate hangs.
    constexpr int kCrateLeft = 2 * 12 + 2;
    constexpr int kMiddleLeft = kCrateLeft + 15;
    for (int i = 0; i < kHelicopterImages; ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        for (int x = 0; x < kWidth; ++x) {
            const int at = x - shift(i);
            EXPECT_EQ(pixel(i, x, kHelicopterRows - 1),
                      at >= kMiddleLeft - 1 && at <= kMiddleLeft + 2)
                << "bottom row, pixel " << x;
            EXPECT_EQ(pixel(i, x, kHelicopterRows - 2), at == kMiddleLeft || at == kMiddleLeft + 1)
                << "row above, pixel " << x;
        }
    }
}

}  // namespace

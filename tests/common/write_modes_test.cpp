// The two drawing set-ups: write mode 3 (one colour, the written byte as a mask against
// the latches) and write mode 1 (latch copies of all four planes).
#include "common/write_modes.h"

#include <vector>

#include "display_fixture.h"

namespace {

using namespace display_test;

using WriteModesTest = DisplayTest;

TEST_F(WriteModesTest, Tryb3SelectsWriteMode3AllPlanesAndTheColour) {
    struct Case {
        std::uint8_t mode_before, mode_after;
    };
    // The low two bits of register 5 are the write mode; tryb3 must replace them and keep the
    // rest, so 0x12 gives 0x10 | 3 = 0x13.
    for (const Case c : {Case{0x00, 0x03}, Case{0x40, 0x43}, Case{0x01, 0x03}, Case{0x12, 0x13}}) {
        gc(5, c.mode_before);
        pc::outport(0x3C4, 0x0102);  // map mask: plane 0 only
        gc(8, 0x3C);
        tryb3(0x0D);
        EXPECT_EQ(gc_reg(5), c.mode_after) << int(c.mode_before);
        EXPECT_EQ(vga().map_mask(), 0x0F);
        EXPECT_EQ(gc_reg(0) & 0x0F, 0x0D);
        EXPECT_EQ(gc_reg(8), 0x3C);  // the bit mask is not tryb3's
    }
}

TEST_F(WriteModesTest, Tryb3PaintsTheOneBitsOfAByteReadFirst) {
    paint_background(100, 100);
    tryb3(9);
    const std::uint16_t off = 100 * 80 + 20;  // pixels 160-167 of row 100
    // The read is made for its effect, not its value: it loads the latches, from which the zero
    // bits of the written byte take their pixels. Without it they would show whatever was latched
    // last. 0xA5 paints pixels 160, 162, 165 and 167.
    pc::peekb(0xA000, off);
    pc::pokeb(0xA000, off, 0xA5);
    for (int i = 0; i < 8; ++i) {
        const int x = 160 + i;
        const bool painted = (0xA5 >> (7 - i)) & 1;
        EXPECT_EQ(vga().pixel(x, 100), painted ? 9 : background(x, 100)) << x;
    }
    EXPECT_EQ(vga().pixel(159, 100), background(159, 100));
    EXPECT_EQ(vga().pixel(168, 100), background(168, 100));
}

TEST_F(WriteModesTest, Tryb1SelectsWriteMode1KeepingOtherModeBits) {
    struct Case {
        std::uint8_t mode_before, mode_after;
    };
    // 0x03 and 0x02 show that bit 1 is cleared, not merely bit 0 set.
    for (const Case c : {Case{0x03, 0x01}, Case{0x40, 0x41}, Case{0x02, 0x01}, Case{0x08, 0x09}}) {
        gc(5, c.mode_before);
        pc::outport(0x3C4, 0x0402);
        tryb1();
        EXPECT_EQ(gc_reg(5), c.mode_after) << int(c.mode_before);
        EXPECT_EQ(vga().map_mask(), 0x0F);
    }
}

TEST_F(WriteModesTest, WriteMode1CopyMovesAllFourPlanesWhateverIsWritten) {
    const std::uint16_t source = 600 * 80 + 7;  // a hidden row
    const std::uint16_t target = 30 * 80 + 41;
    // Four different bytes, so that a plane copied into another one shows.
    const std::uint8_t bytes[4] = {0x81, 0x3C, 0xF0, 0x0F};
    for (const std::uint8_t written :
         {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
        for (int p = 0; p < 4; ++p) {
            vga().set_plane_byte(p, source, bytes[p]);
            // The target starts as the complement, so a plane that was not copied differs in every
            // bit.
            vga().set_plane_byte(p, target, static_cast<std::uint8_t>(~bytes[p]));
        }
        tryb1();
        // The read latches all four planes of the source; the write then stores the latches and
        // ignores its own byte.
        pc::peekb(0xA000, source);
        pc::pokeb(0xA000, target, written);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(vga().plane_byte(p, target), bytes[p])
                << "plane " << p << " written " << int(written);
    }
}

TEST_F(WriteModesTest, DrawingBelowRow479ChangesOnlyTheHiddenArea) {
    const auto image = fontm_image();
    std::copy(image.begin(), image.end(), fontm);
    vga().clear_changes();
    tryb3(6);
    font(3, 490, 'A');
    EXPECT_FALSE(vga().any_row_dirty());
    for (int i = 0; i < 14; ++i)
        for (int b = 0; b < 8; ++b) {
            const bool painted = (image['A' * 14 + i] >> (7 - b)) & 1;
            // Row 490 starts at byte 490 * 80 = 39200, past the 38400 visible ones. The hidden
            // bytes start at zero, so an unpainted pixel must read 0.
            EXPECT_EQ(vga().pixel(24 + b, 490 + i), painted ? 6 : 0);
        }
}

}  // namespace

// shooter's own register set-ups: the map mask, the write mode alone, and tryb3_reset.
#include "common/write_modes.h"

#include "display_fixture.h"

namespace {

using namespace display_test;

using ShooterWriteModesTest = DisplayTest;

TEST_F(ShooterWriteModesTest, SetWriteModeChangesOnlyTheModeBits) {
    // 0x4B is mode 3 in bits 0-1 plus bits 3 and 6, which must survive: mode 0 leaves 0x48 and
    // mode 2 gives 0x4A.
    gc(5, 0x4B);
    set_write_mode(0);
    EXPECT_EQ(gc_reg(5), 0x48);
    set_write_mode(2);
    EXPECT_EQ(gc_reg(5), 0x4A);
    set_write_mode(3);
    EXPECT_EQ(gc_reg(5), 0x4B);
}

TEST_F(ShooterWriteModesTest, WriteMode0StoresTheByteIntoThePlanesOfTheMapMask) {
    set_write_mode(0);
    const std::uint8_t bytes[4] = {0x11, 0x22, 0x44, 0x88};
    for (int p = 0; p < 4; ++p) {
        // Each store goes to the same address with a single plane enabled, so a mask that let
        // others through would overwrite the earlier bytes.
        set_map_mask(static_cast<std::uint8_t>(1 << p));
        EXPECT_EQ(vga().map_mask(), 1 << p);
        pc::pokeb(0xA000, 1234, bytes[p]);
    }
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vga().plane_byte(p, 1234), bytes[p]) << p;
}

TEST_F(ShooterWriteModesTest, Tryb3ResetPutsBackTheWholeOneColourSetUp) {
    // Each register starts with a value that would spoil one-colour drawing, so every one has to
    // be set again.
    gc(5, 0x40);
    set_map_mask(0x04);
    gc(8, 0x81);
    gc(3, 0x1B);
    tryb3_reset(10);
    EXPECT_EQ(gc_reg(5), 0x43);
    EXPECT_EQ(vga().map_mask(), 0x0F);
    EXPECT_EQ(gc_reg(8), 0xFF);
    EXPECT_EQ(gc_reg(3), 0x00);
    EXPECT_EQ(gc_reg(0) & 0x0F, 10);

    paint_background(3, 3);
    // The read fills the latches. In write mode 3 the 0xF0 picks the left four pixels for the
    // colour, and the other four are written back from the latches.
    pc::peekb(0xA000, 3 * 80);
    pc::pokeb(0xA000, 3 * 80, 0xF0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vga().pixel(x, 3), x < 4 ? 10 : background(x, 3));
}

}  // namespace

/*
 * Checks the Vga as a program sees it, through port writes and the memory window, and as the rest
 * of the emulator sees it, through plane bytes, change flags, timing functions and the state hash.
 * Memory tests place plane bytes directly, load the latches with a read, set registers and then
 * write, since a write can mix the CPU byte with what the last read latched. Register tests depend
 * on the index and data order of the ports, and for the attribute port on its flip-flop. Timing
 * tests move the scheduler's clock and read the status port at chosen instants.
 */
#include "platform/vga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/scheduler.h"

namespace pc {
namespace {

using Registers = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

class VgaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vga.set_mode(Vga::kModeGraphics);
        // The mode set marks all rows and the palette as changed. Clearing that lets a test see
        // just the changes it makes itself.
        vga.clear_changes();
    }

    void gc(std::uint8_t index, std::uint8_t value) {
        vga.out(0x3CE, index);
        vga.out(0x3CF, value);
    }
    std::uint8_t gc_read(std::uint8_t index) {
        vga.out(0x3CE, index);
        return vga.in(0x3CF);
    }
    // A 16-bit OUT, as the bus delivers it: low byte to the port, high byte to port + 1.
    void out16(std::uint16_t port, std::uint16_t value) {
        // For example 0x0F02 to port 0x3C4 selects sequencer register 2 and then writes 0x0F to it
        // through 0x3C5, so the low byte has to go first.
        vga.out(port, static_cast<std::uint8_t>(value));
        vga.out(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
    }
    std::uint8_t seq_read(std::uint8_t index) {
        vga.out(0x3C4, index);
        return vga.in(0x3C5);
    }
    void attr(std::uint8_t index, std::uint8_t value) {
        // Puts the flip-flop at "index" whatever state the test left it in. Without this the index
        // could be taken as data.
        vga.in(0x3DA);
        vga.out(0x3C0, index);
        vga.out(0x3C0, value);
    }
    std::uint8_t attr_read(std::uint8_t index) {
        vga.in(0x3DA);
        // The index is written as given, so a caller who wants the picture to stay on must include
        // bit 0x20.
        vga.out(0x3C0, index);
        const std::uint8_t v = vga.in(0x3C1);
        // The index write left the flip-flop at "data" and the read from 0x3C1 does not advance
        // it, so it is put back for the next user of the port.
        vga.in(0x3DA);
        return v;
    }
    // Stores past the write mode, the map mask and the latches, so a test can place known bytes
    // under any register state.
    void set_planes(std::uint16_t offset, PlaneBytes bytes) {
        for (int p = 0; p < 4; ++p) vga.set_plane_byte(p, offset, bytes[p]);
    }
    // Looks at the planes directly. Unlike read_byte it leaves the latches alone, so it can be
    // used between a latch load and a check of the latches.
    PlaneBytes planes_at(std::uint16_t offset) const {
        return {vga.plane_byte(0, offset), vga.plane_byte(1, offset), vga.plane_byte(2, offset),
                vga.plane_byte(3, offset)};
    }
    PlaneBytes latches() const { return {vga.latch(0), vga.latch(1), vga.latch(2), vga.latch(3)}; }
    // The drawing set-up of the programs: write mode 3 with a colour, all planes.
    void select_colour(std::uint8_t colour) {
        // Setting both low bits selects write mode 3 and keeps the other bits of the register,
        // such as the read mode.
        gc(5, gc_read(5) | 0x03);
        out16(0x3C4, 0x0F02);
        gc(0, colour);
    }
    std::vector<int> dirty_rows() const {
        std::vector<int> rows;
        // Asks about each row in turn, so the result is in ascending order and independent of
        // any_row_dirty.
        for (int y = 0; y < Vga::kHeight; ++y)
            if (vga.row_dirty(y)) rows.push_back(y);
        return rows;
    }

    Scheduler scheduler;
    Vga vga{scheduler};
};

// ---- Write modes ----------------------------------------------------------------------

struct WriteCase {
    const char* name;
    Registers graphics;  // graphics controller registers set over the BIOS state
    // Bit p opens plane p for writing; a plane whose bit is 0 keeps its old byte.
    std::uint8_t map_mask;
    std::uint8_t data;
    PlaneBytes expected;
};

// The latches hold kLatched (read from another byte); the written byte held kOld.
constexpr PlaneBytes kLatched = {0xF0, 0xCC, 0xAA, 0x0F};
// Shows through in the planes that the map mask closes: with mask 0x05, planes 1 and 3 stay at
// 0x22 and 0x88.
constexpr PlaneBytes kOld = {0x11, 0x22, 0x44, 0x88};

// In mode 0 the byte is rotated, replaced by set/reset in the enabled planes, combined with the
// latch, and then cut by the bit mask. Take the XOR case with mask 0xF0 and plane 1: set/reset
// gives 0xFF, XOR with the latch 0xCC gives 0x33, the mask keeps 0x30 of it and the low half of
// the latch adds 0x0C, in total 0x3C. In mode 3 the rotated data narrows the bit mask instead:
// 0x3C & 0xF0 = 0x30 are the bits painted in the set/reset colour.
const WriteCase kWriteCases[] = {
    {"mode 0 stores the byte in every plane", {}, 0x0F, 0x5A, {0x5A, 0x5A, 0x5A, 0x5A}},
    {"mode 0 writes only the planes of the map mask", {}, 0x05, 0x5A, {0x5A, 0x22, 0x5A, 0x88}},
    {"mode 0 bit mask takes the other bits from the latches",
     {{8, 0x0F}},
     0x0F,
     0x5A,
     {0xFA, 0xCA, 0xAA, 0x0A}},
    {"mode 0 rotates the byte right", {{3, 0x03}}, 0x0F, 0x81, {0x30, 0x30, 0x30, 0x30}},
    {"mode 0 AND with the latches", {{3, 0x08}}, 0x0F, 0x3C, {0x30, 0x0C, 0x28, 0x0C}},
    {"mode 0 OR with the latches", {{3, 0x10}}, 0x0F, 0x3C, {0xFC, 0xFC, 0xBE, 0x3F}},
    {"mode 0 XOR with the latches", {{3, 0x18}}, 0x0F, 0x3C, {0xCC, 0xF0, 0x96, 0x33}},
    {"mode 0 set/reset replaces the byte in the enabled planes",
     {{0, 0x05}, {1, 0x03}},
     0x0F,
     0x3C,
     {0xFF, 0x00, 0x3C, 0x3C}},
    {"mode 0 set/reset with XOR and bit mask",
     {{0, 0x0A}, {1, 0x0F}, {3, 0x18}, {8, 0xF0}},
     0x0F,
     0x00,
     {0xF0, 0x3C, 0xAA, 0xFF}},
    {"mode 0 rotation happens before the bit mask",
     {{3, 0x01}, {8, 0xC0}},
     0x0F,
     0x01,
     {0xB0, 0x8C, 0xAA, 0x8F}},
    {"mode 1 stores the latches", {{5, 0x01}}, 0x0F, 0x00, {0xF0, 0xCC, 0xAA, 0x0F}},
    {"mode 1 ignores data and bit mask, obeys the map mask",
     {{5, 0x01}, {8, 0x0F}},
     0x09,
     0xFF,
     {0xF0, 0x22, 0x44, 0x0F}},
    {"mode 2 spreads the colour bits, set/reset unused",
     {{5, 0x02}, {0, 0x00}, {1, 0x0F}},
     0x0F,
     0x05,
     {0xFF, 0x00, 0xFF, 0x00}},
    {"mode 2 with bit mask, high data bits unused",
     {{5, 0x02}, {8, 0x3C}},
     0x0F,
     0xF9,
     {0xFC, 0xC0, 0x82, 0x3F}},
    {"mode 2 OR, without rotation", {{5, 0x02}, {3, 0x14}}, 0x0F, 0x02, {0xF0, 0xFF, 0xAA, 0x0F}},
    {"mode 3 paints all bits of 0xFF in the set/reset colour",
     {{5, 0x03}, {0, 0x06}},
     0x0F,
     0xFF,
     {0x00, 0xFF, 0xFF, 0x00}},
    {"mode 3 paints the 1 bits, the 0 bits take the latches",
     {{5, 0x03}, {0, 0x09}},
     0x0F,
     0x3C,
     {0xFC, 0xC0, 0x82, 0x3F}},
    {"mode 3 data is ANDed with the bit mask",
     {{5, 0x03}, {0, 0x0F}, {8, 0xF0}},
     0x0F,
     0x3C,
     {0xF0, 0xFC, 0xBA, 0x3F}},
    {"mode 3 rotates the data", {{5, 0x03}, {3, 0x04}}, 0x0F, 0x0F, {0x00, 0x0C, 0x0A, 0x0F}},
    {"mode 3 obeys the map mask", {{5, 0x03}, {0, 0x0F}}, 0x03, 0xFF, {0xFF, 0xFF, 0x44, 0x88}},
    {"mode 3 XOR with the latches",
     {{5, 0x03}, {0, 0x03}, {3, 0x18}},
     0x0F,
     0xFF,
     {0x0F, 0x33, 0xAA, 0x0F}},
};

TEST_F(VgaTest, WriteModesGiveTheHardwareResult) {
    constexpr std::uint16_t kSource = 1000, kTarget = 2000;
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the BIOS registers, so settings of the case before can't leak in.
        // It has to come before the planes are filled, because the mode set clears them.
        vga.set_mode(Vga::kModeGraphics);
        set_planes(kSource, kLatched);
        set_planes(kTarget, kOld);
        // Loads the latches from a byte other than the target, so the expected values tell latch
        // bits from old target bits. Nothing may read video memory between here and the write.
        vga.read_byte(kSource);
        for (auto [index, value] : c.graphics) gc(index, value);
        // The shift binds tighter than the OR: map mask 0x05 gives 0x0502, register 2 and then its
        // value.
        out16(0x3C4, static_cast<std::uint16_t>(c.map_mask << 8 | 0x02));
        vga.write_byte(kTarget, c.data);
        EXPECT_EQ(planes_at(kTarget), c.expected);
        EXPECT_EQ(latches(), kLatched);  // a write never loads the latches
        EXPECT_EQ(planes_at(kSource), kLatched);
    }
}

// ---- Read modes -----------------------------------------------------------------------

struct ReadCase {
    const char* name;
    Registers graphics;
    std::uint8_t expected;
};

// Pixel colours of the byte, left to right: 7, 3, 5, 1, 14, 10, 12, 8.
constexpr PlaneBytes kPixels = {0xF0, 0xCC, 0xAA, 0x0F};

// Register 5 bit 0x08 selects read mode 1, which returns a 1 for each pixel equal to register 2 in
// the planes named by register 7. With value 0x0E and planes 1 to 3, colours 14 and 15 match; the
// fifth pixel is 14, so the result is 0x08. With no plane to compare, nothing can differ and all
// eight bits are set.
const ReadCase kReadCases[] = {
    {"mode 0 plane 0", {{4, 0}}, 0xF0},
    {"mode 0 plane 1", {{4, 1}}, 0xCC},
    {"mode 0 plane 2", {{4, 2}}, 0xAA},
    {"mode 0 plane 3", {{4, 3}}, 0x0F},
    {"mode 1 finds colour 7", {{5, 0x08}, {2, 7}, {7, 0x0F}}, 0x80},
    {"mode 1 finds colour 3", {{5, 0x08}, {2, 3}, {7, 0x0F}}, 0x40},
    {"mode 1 finds no colour 9", {{5, 0x08}, {2, 9}, {7, 0x0F}}, 0x00},
    {"mode 1 compares only plane 0", {{5, 0x08}, {2, 1}, {7, 0x01}}, 0xF0},
    {"mode 1 compares planes 1-3", {{5, 0x08}, {2, 0x0E}, {7, 0x0E}}, 0x08},
    {"mode 1 compares plane 3 only", {{5, 0x08}, {2, 0x08}, {7, 0x08}}, 0x0F},
    {"mode 1 with no plane compared matches all", {{5, 0x08}, {2, 0x05}, {7, 0x00}}, 0xFF},
};

TEST_F(VgaTest, ReadModesGiveTheHardwareResultAndLoadTheLatches) {
    constexpr std::uint16_t kOffset = 3000;
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        vga.set_mode(Vga::kModeGraphics);
        set_planes(kOffset, kPixels);
        for (auto [index, value] : c.graphics) gc(index, value);
        EXPECT_EQ(vga.read_byte(kOffset), c.expected);
        // The latches take all four planes, even where the CPU gets one plane or a comparison
        // result.
        EXPECT_EQ(latches(), kPixels);
    }
}

TEST_F(VgaTest, EveryReadReloadsTheLatches) {
    set_planes(100, {1, 2, 3, 4});
    set_planes(200, {5, 6, 7, 8});
    vga.read_byte(100);
    EXPECT_EQ(latches(), (PlaneBytes{1, 2, 3, 4}));
    gc(5, 0x08);  // read mode 1 loads them just the same
    vga.read_byte(200);
    EXPECT_EQ(latches(), (PlaneBytes{5, 6, 7, 8}));
    // Write mode 1 stores the latches, so the bytes of offset 200 must arrive at 300 and the CPU
    // byte 0x00 must not.
    gc(5, 0x01);
    vga.write_byte(300, 0x00);
    EXPECT_EQ(planes_at(300), (PlaneBytes{5, 6, 7, 8}));
}

TEST_F(VgaTest, WriteModeOneCopiesHiddenPictureIntoVisibleRows) {
    // A 4-byte by 3-row picture in the hidden rows 500-502, different in every plane.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const auto offset = static_cast<std::uint16_t>((500 + row) * 80 + 10 + col);
            set_planes(offset, {static_cast<std::uint8_t>(0x11 * (col + 1)),
                                static_cast<std::uint8_t>(0x0F << row),
                                static_cast<std::uint8_t>(0xA5 ^ col),
                                static_cast<std::uint8_t>(row * 40 + col)});
        }
    }
    // Building the source picture is not part of what is measured.
    vga.clear_changes();
    // Setting both mode bits and then clearing bit 1 leaves write mode 1 whatever the mode was,
    // with the other bits kept.
    gc(5, (gc_read(5) | 0x03) & 0xFD);
    out16(0x3C4, 0x0F02);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const auto src = static_cast<std::uint16_t>((500 + row) * 80 + 10 + col);
            const auto dst = static_cast<std::uint16_t>((20 + row) * 80 + 30 + col);
            // The latches hold one byte for each plane, so each write needs its own read just
            // before it.
            vga.read_byte(src);
            vga.write_byte(dst, static_cast<std::uint8_t>(0x5A * (row * 4 + col)));  // any value
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const auto src = static_cast<std::uint16_t>((500 + row) * 80 + 10 + col);
            const auto dst = static_cast<std::uint16_t>((20 + row) * 80 + 30 + col);
            EXPECT_EQ(planes_at(dst), planes_at(src)) << "row " << row << " col " << col;
        }
    }
    // The source rows lie below the picture and were only read, so the three target rows are the
    // only ones marked.
    EXPECT_EQ(dirty_rows(), (std::vector<int>{20, 21, 22}));
}

TEST_F(VgaTest, WriteModeThreePaintsOnlyTheOneBitsAfterARead) {
    select_colour(1);
    // No read is needed here: with 0xFF each pixel is painted and nothing is taken from the
    // latches.
    for (int col = 0; col < 80; ++col)
        vga.write_byte(static_cast<std::uint16_t>(5 * 80 + col), 0xFF);
    select_colour(12);
    const std::uint16_t offset = 5 * 80 + 3;  // pixels 24-31 of row 5
    vga.read_byte(offset);
    // 0x81 paints the outer pixels, 24 and 31. Pixels 25 to 30 come from the latches, which the
    // read filled with colour 1.
    vga.write_byte(offset, 0x81);
    // Covers the bytes on both sides too, so a write that spills over would be found.
    for (int x = 16; x < 40; ++x) {
        const int expected = (x == 24 || x == 31) ? 12 : 1;
        EXPECT_EQ(vga.pixel(x, 5), expected) << "x " << x;
    }
    EXPECT_EQ(vga.pixel(24, 4), 0);
    EXPECT_EQ(vga.pixel(24, 6), 0);
}

TEST_F(VgaTest, WritesToTheHiddenRowsChangeNothingVisible) {
    select_colour(15);
    // The first hidden byte is 480 * 80 = 38400. The list also takes the end of that row, a byte
    // further down and the last offset a 16-bit address can reach.
    const std::uint16_t hidden[] = {38400, 38400 + 79, 50000, 65535};
    for (std::uint16_t offset : hidden) {
        vga.read_byte(offset);
        vga.write_byte(offset, 0xFF);
        EXPECT_EQ(planes_at(offset), (PlaneBytes{0xFF, 0xFF, 0xFF, 0xFF})) << offset;
    }
    // A latch copy from the hidden area into another hidden row.
    gc(5, 0x01);
    vga.read_byte(50000);
    // The data byte is 0, so the 0xFF found afterwards can only have come from the latches.
    vga.write_byte(40000, 0);
    EXPECT_EQ(planes_at(40000), (PlaneBytes{0xFF, 0xFF, 0xFF, 0xFF}));

    EXPECT_FALSE(vga.any_row_dirty());
    EXPECT_TRUE(dirty_rows().empty());
    for (int p = 0; p < 4; ++p) {
        const auto visible = vga.plane(p).first(Vga::kVisibleBytes);
        EXPECT_TRUE(
            std::all_of(visible.begin(), visible.end(), [](std::uint8_t b) { return b == 0; }))
            << "plane " << p;
    }
    // pixel also accepts rows below the picture: row 480 starts at offset 38400, which was painted
    // above.
    EXPECT_EQ(vga.pixel(0, 480), 15);
    EXPECT_EQ(vga.pixel(639, 479), 0);
}

TEST_F(VgaTest, OnlyWritesThatChangeAVisibleByteMarkItsRow) {
    // A row is marked by a changed value, not by the write itself, so redrawing the same content
    // costs no rendering.
    vga.write_byte(10 * 80 + 5, 0x00);  // mode 0, stores what is already there
    EXPECT_FALSE(vga.any_row_dirty());
    vga.write_byte(10 * 80 + 5, 0x01);
    vga.write_byte(Vga::kVisibleBytes - 1, 0x80);  // last byte of row 479
    EXPECT_EQ(dirty_rows(), (std::vector<int>{10, 479}));
    vga.clear_changes();
    // Splits into index 2 and value 0, which closes all four planes. The write that follows then
    // alters no byte and so marks no row.
    out16(0x3C4, 0x0002);  // no plane writable
    vga.write_byte(11 * 80, 0xFF);
    EXPECT_FALSE(vga.any_row_dirty());
    EXPECT_EQ(planes_at(11 * 80), (PlaneBytes{0, 0, 0, 0}));
}

TEST_F(VgaTest, GraphicsAndSequencerRegistersReadBack) {
    const Registers values = {{0, 0x0A}, {1, 0x05}, {2, 0x0C}, {3, 0x1B},
                              {4, 0x02}, {5, 0x0B}, {7, 0x03}, {8, 0x5A}};
    // All registers are written before any is read back, so two that shared storage would be
    // noticed.
    for (auto [index, value] : values) gc(index, value);
    for (auto [index, value] : values) EXPECT_EQ(gc_read(index), value) << int(index);
    vga.out(0x3CE, 8);
    // The index port returns the register selected last, which lets a program save and restore it.
    EXPECT_EQ(vga.in(0x3CE), 8);
    out16(0x3C4, 0x0602);
    EXPECT_EQ(vga.in(0x3C4), 2);
    EXPECT_EQ(seq_read(2), 0x06);
}

TEST_F(VgaTest, PixelCombinesThePlaneBits) {
    set_planes(0, {0x80, 0x80, 0x00, 0x80});
    set_planes(479 * 80 + 79, {0x01, 0x00, 0x01, 0x01});
    // Plane p supplies bit p of the colour: planes 0, 1 and 3 give 1 + 2 + 8 = 11, and in the last
    // byte planes 0, 2 and 3 give 1 + 4 + 8 = 13.
    EXPECT_EQ(vga.pixel(0, 0), 11);
    EXPECT_EQ(vga.pixel(1, 0), 0);
    EXPECT_EQ(vga.pixel(639, 479), 13);
    EXPECT_THROW(vga.pixel(640, 0), std::out_of_range);
    // Row 820 would start at 820 * 80 = 65600, past the last 16-bit offset 65535.
    EXPECT_THROW(vga.pixel(0, 820), std::out_of_range);
}

// ---- DAC ------------------------------------------------------------------------------

TEST_F(VgaTest, DacWriteCycleAdvancesAfterBlueAndWraps) {
    vga.out(0x3C8, 10);
    for (std::uint8_t v : {1, 2, 3, 4, 5, 6}) vga.out(0x3C9, v);
    EXPECT_EQ(vga.dac_entry(10), (VgaDac::Entry{1, 2, 3}));
    EXPECT_EQ(vga.dac_entry(11), (VgaDac::Entry{4, 5, 6}));
    // Six bytes complete two entries, so the index has moved from 10 to 12.
    EXPECT_EQ(vga.in(0x3C8), 12);

    vga.out(0x3C8, 255);
    for (std::uint8_t v : {7, 8, 9, 10, 11, 12}) vga.out(0x3C9, v);
    EXPECT_EQ(vga.dac_entry(255), (VgaDac::Entry{7, 8, 9}));
    EXPECT_EQ(vga.dac_entry(0), (VgaDac::Entry{10, 11, 12}));
    // The index wraps after entry 255, so the second triple went to entry 0 and the next one would
    // go to entry 1.
    EXPECT_EQ(vga.in(0x3C8), 1);
}

TEST_F(VgaTest, DacReadCycleAdvancesAfterBlueAndWraps) {
    vga.out(0x3C8, 254);
    for (std::uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9}) vga.out(0x3C9, v);
    // Writing the read index at 0x3C7 starts a read cycle, whereas 0x3C8 starts a write cycle.
    // Reading 0x3C7 tells which of the two came last: 3 for reading, 0 for writing.
    vga.out(0x3C7, 254);
    EXPECT_EQ(vga.in(0x3C7), 0x03);
    std::vector<int> read;
    for (int i = 0; i < 9; ++i) read.push_back(vga.in(0x3C9));
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The nine reads covered entries 254, 255 and 0, so the next three continue with entry 1.
    EXPECT_EQ(vga.in(0x3C9), 0);  // entry 1 of the BIOS palette: red 0
    EXPECT_EQ(vga.in(0x3C9), 0);
    EXPECT_EQ(vga.in(0x3C9), 42);
    vga.out(0x3C8, 0);
    EXPECT_EQ(vga.in(0x3C7), 0x00);
}

TEST_F(VgaTest, DacKeepsSixBitsAndStoresAnEntryOnlyWhenBlueArrives) {
    vga.out(0x3C8, 5);
    vga.out(0x3C9, 0xFF);
    vga.out(0x3C9, 0xFF);
    EXPECT_EQ(vga.dac_entry(5), (VgaDac::Entry{42, 0, 42}));  // not yet stored
    vga.out(0x3C8, 5);                                        // a new index starts a new cycle
    vga.out(0x3C9, 0xFF);
    // Bits above the low six are dropped: 0x40 becomes 0, and 0xFF and 0x7F become 63.
    vga.out(0x3C9, 0x40);
    vga.out(0x3C9, 0x7F);
    // Had the two unfinished components survived the new index, the next 0xFF would have completed
    // entry 5 as (63, 63, 63).
    EXPECT_EQ(vga.dac_entry(5), (VgaDac::Entry{63, 0, 63}));
    EXPECT_EQ(vga.dac_entry(6), (VgaDac::Entry{42, 42, 0}));
}

TEST_F(VgaTest, PaletteFlagFollowsRealColourChanges) {
    vga.out(0x3C8, 3);  // entry 3 is (0, 42, 42) after the mode set
    for (std::uint8_t v : {0, 42, 42}) vga.out(0x3C9, v);
    // Rewriting an entry with the colour it already has must not raise the flag, or programs that
    // reload the same palette would cause needless redraws.
    EXPECT_FALSE(vga.palette_changed());
    vga.out(0x3C8, 3);
    for (std::uint8_t v : {0, 42, 41}) vga.out(0x3C9, v);
    EXPECT_TRUE(vga.palette_changed());

    vga.clear_changes();
    EXPECT_EQ(vga.in(0x3C6), 0xFF);
    vga.out(0x3C6, 0xFF);
    EXPECT_FALSE(vga.palette_changed());
    // The pixel mask changes which DAC entry a pixel reaches, so it counts as a colour change
    // although no entry was written.
    vga.out(0x3C6, 0x0F);
    EXPECT_EQ(vga.in(0x3C6), 0x0F);
    EXPECT_TRUE(vga.palette_changed());

    vga.clear_changes();
    vga.set_overscan(0);
    EXPECT_FALSE(vga.palette_changed());
    vga.set_overscan(1);
    EXPECT_TRUE(vga.palette_changed());
    EXPECT_EQ(vga.overscan(), 1);
    // Colour changes are tracked apart from the rows, so neither the DAC nor the mask nor the
    // border marks any row.
    EXPECT_FALSE(vga.any_row_dirty());
}

// ---- Mode set -------------------------------------------------------------------------

TEST_F(VgaTest, ModeSetClearsEveryPlaneAndLoadsTheBiosState) {
    for (int p = 0; p < 4; ++p)
        for (int offset = 0; offset < Vga::kPlaneSize; ++offset)
            vga.set_plane_byte(p, static_cast<std::uint16_t>(offset),
                               static_cast<std::uint8_t>(offset * 7 + p));
    const Registers scrambled = {{0, 5}, {1, 7},    {2, 3}, {3, 0x1F},
                                 {4, 2}, {5, 0x0B}, {7, 0}, {8, 0x11}};
    for (auto [index, value] : scrambled) gc(index, value);
    out16(0x3C4, 0x0302);
    vga.out(0x3C8, 0);
    // 256 entries of three components. After this no entry holds its BIOS colour, so each match
    // below proves that the mode set loaded it.
    for (int i = 0; i < 768; ++i) vga.out(0x3C9, 33);
    vga.out(0x3C6, 0x0F);
    attr(0x11, 9);
    attr(0x12, 0x03);
    attr(0x02, 0x3F);  // palette address source clear: the CPU owns the palette
    // Drops the flags raised by the scrambling, so those found at the end come from the mode set.
    vga.clear_changes();

    vga.set_mode(0x12);

    EXPECT_EQ(vga.mode(), 0x12);
    for (int p = 0; p < 4; ++p) {
        const auto plane = vga.plane(p);
        EXPECT_TRUE(std::all_of(plane.begin(), plane.end(), [](std::uint8_t b) { return b == 0; }))
            << "plane " << p;
    }
    const std::uint8_t bios_graphics[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
    for (std::uint8_t i = 0; i < 9; ++i)
        EXPECT_EQ(gc_read(i), bios_graphics[i]) << "graphics " << int(i);
    EXPECT_EQ(seq_read(2), 0x0F);

    const std::uint8_t bios_palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                           0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (std::uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(attr_read(i | 0x20), bios_palette[i]) << "palette " << int(i);
    EXPECT_EQ(attr_read(0x31), 0x00);  // overscan
    EXPECT_EQ(attr_read(0x32), 0x0F);  // colour plane enable
    EXPECT_EQ(vga.in(0x3C6), 0xFF);

    // The 64-colour palette: a few well-known entries, then the rule for all 64.
    EXPECT_EQ(vga.dac_entry(0), (VgaDac::Entry{0, 0, 0}));
    EXPECT_EQ(vga.dac_entry(1), (VgaDac::Entry{0, 0, 42}));
    EXPECT_EQ(vga.dac_entry(7), (VgaDac::Entry{42, 42, 42}));
    EXPECT_EQ(vga.dac_entry(20), (VgaDac::Entry{42, 21, 0}));
    EXPECT_EQ(vga.dac_entry(56), (VgaDac::Entry{21, 21, 21}));
    EXPECT_EQ(vga.dac_entry(62), (VgaDac::Entry{63, 63, 21}));
    EXPECT_EQ(vga.dac_entry(63), (VgaDac::Entry{63, 63, 63}));
    for (int i = 0; i < 64; ++i) {
        // Each component has two bits, one worth 42 and one worth 21. Entry 20 is binary 010100:
        // bit 2 gives red 42 and bit 4 gives green 21, the brown (42, 21, 0).
        const auto level = [i](int primary, int secondary) {
            return (i >> primary & 1) * 42 + (i >> secondary & 1) * 21;
        };
        const VgaDac::Entry& e = vga.dac_entry(i);
        EXPECT_EQ(e.r, level(2, 5)) << i;
        EXPECT_EQ(e.g, level(1, 4)) << i;
        EXPECT_EQ(e.b, level(0, 3)) << i;
    }
    // Entries above the 64 colours are set to black, not left at the values loaded before.
    for (int i = 64; i < 256; ++i) EXPECT_EQ(vga.dac_entry(i), (VgaDac::Entry{0, 0, 0})) << i;

    EXPECT_TRUE(vga.palette_changed());
    EXPECT_TRUE(vga.shows_planes());
    // A renderer that draws just the marked rows relies on this to replace the old picture after a
    // mode set.
    for (int y = 0; y < Vga::kHeight; ++y) ASSERT_TRUE(vga.row_dirty(y)) << y;
}

TEST_F(VgaTest, ModeSetWithBitSevenKeepsVideoMemory) {
    set_planes(1234, {1, 2, 3, 4});
    // 0x92 is mode 0x12 with bit 7 set. The bit asks for memory to be kept and is not part of the
    // mode that is reported.
    vga.set_mode(0x92);
    EXPECT_EQ(vga.mode(), 0x12);
    EXPECT_EQ(planes_at(1234), (PlaneBytes{1, 2, 3, 4}));
}

TEST_F(VgaTest, TextModeDoesNotDecodeTheGraphicsWindow) {
    vga.set_mode(Vga::kModeText);
    EXPECT_EQ(vga.mode(), 3);
    EXPECT_FALSE(vga.shows_planes());
    vga.write_byte(100, 0xFF);
    EXPECT_EQ(vga.read_byte(100), 0xFF);  // nothing answers: open bus
    EXPECT_EQ(planes_at(100), (PlaneBytes{0, 0, 0, 0}));
    // The DAC holds the 64-colour palette in text mode as well.
    EXPECT_EQ(vga.dac_entry(20), (VgaDac::Entry{42, 21, 0}));
}

TEST_F(VgaTest, UnsupportedModeIsRefused) {
    EXPECT_THROW(vga.set_mode(0x13), std::invalid_argument);
}

// ---- Attribute controller -------------------------------------------------------------

TEST_F(VgaTest, AttributePortAlternatesIndexAndData) {
    vga.in(0x3DA);
    vga.out(0x3C0, 0x31);
    // Reading the index back leaves the flip-flop alone, since the next write is still taken as
    // data.
    EXPECT_EQ(vga.in(0x3C0), 0x31);
    vga.out(0x3C0, 0x05);
    vga.out(0x3C0, 0x32);  // the flip-flop is back at "index"
    vga.out(0x3C0, 0x07);
    EXPECT_EQ(vga.overscan(), 0x05);
    EXPECT_EQ(attr_read(0x32), 0x07);
}

TEST_F(VgaTest, ReadingInputStatusResetsTheAttributeFlipFlop) {
    vga.in(0x3DA);
    vga.out(0x3C0, 0x31);  // index: overscan; data expected next
    vga.in(0x3DA);         // back to index
    vga.out(0x3C0, 0x32);  // so this is an index: colour plane enable
    vga.out(0x3C0, 0x0A);
    // The unfinished overscan write was dropped: 0x0A went to the colour plane enable register.
    EXPECT_EQ(vga.overscan(), 0x00);
    EXPECT_EQ(attr_read(0x32), 0x0A);
}

TEST_F(VgaTest, PaletteRegistersAreWritableOnlyWithThePaletteAddressSourceClear) {
    attr(0x21, 0x3F);  // display owns the palette: ignored
    EXPECT_EQ(attr_read(0x21), 0x01);
    EXPECT_FALSE(vga.palette_changed());

    vga.in(0x3DA);
    vga.out(0x3C0, 0x01);
    // The index write alone takes the picture off, before any data arrives.
    EXPECT_FALSE(vga.shows_planes());
    vga.out(0x3C0, 0x3F);
    // Gives the palette back to the display, and the new value of register 1 then applies to
    // pixels of colour 1.
    vga.out(0x3C0, 0x20);
    EXPECT_TRUE(vga.shows_planes());
    EXPECT_EQ(attr_read(0x21), 0x3F);
    EXPECT_TRUE(vga.palette_changed());
    EXPECT_EQ(vga.display_dac_index(1), 0x3F);
}

// ---- Input status and timing ----------------------------------------------------------

TEST(VgaTimingTest, FramesFollowTheDotClockWithoutDrift) {
    EXPECT_EQ(Vga::frame_start(0), 0);
    EXPECT_EQ(Vga::frame_start(1), 16'683'217'478);  // 525 lines of 800 dots at 25.175 MHz
    // 1007 frames last exactly 16.8 seconds, so an error carried from frame to frame would show up
    // here.
    EXPECT_EQ(Vga::frame_start(1007), 16 * kSecond + 800 * kMillisecond);  // 59.94 Hz exactly
    EXPECT_EQ(Vga::retrace_start(0), 15'571'002'980);                      // line 490
    EXPECT_EQ(Vga::retrace_end(0) - Vga::retrace_start(0), 63'555'114);    // 2 lines
    for (std::int64_t f : {1, 59, 1000, 123'456, 10'000'000}) {
        EXPECT_EQ(Vga::frame_at(Vga::frame_start(f)), f);
        // One unit before its start a frame has not begun, so frames meet without gap or overlap.
        EXPECT_EQ(Vga::frame_at(Vga::frame_start(f) - 1), f - 1);
        const Time period = Vga::frame_start(f + 1) - Vga::frame_start(f);
        // A frame lasts 16683217477.66 units. With each start rounded from its own dot count, the
        // distance between two starts is one of the two neighbouring whole numbers, even at frame
        // ten million.
        EXPECT_GE(period, 16'683'217'477);
        EXPECT_LE(period, 16'683'217'478);
    }
}

TEST(VgaTimingTest, NextRetraceStartIsTheFirstAtOrAfter) {
    for (std::int64_t f : {0, 7, 5000}) {
        EXPECT_EQ(Vga::next_retrace_start(Vga::frame_start(f)), Vga::retrace_start(f));
        EXPECT_EQ(Vga::next_retrace_start(Vga::retrace_start(f) - 1), Vga::retrace_start(f));
        // The instant of the start counts as "at or after"; one unit later the answer moves to the
        // next frame.
        EXPECT_EQ(Vga::next_retrace_start(Vga::retrace_start(f)), Vga::retrace_start(f));
        EXPECT_EQ(Vga::next_retrace_start(Vga::retrace_start(f) + 1), Vga::retrace_start(f + 1));
    }
}

TEST_F(VgaTest, RetraceBitIsSetExactlyDuringLines490And491) {
    for (std::int64_t f : {0, 1, 59, 1000, 600'000}) {
        SCOPED_TRACE(f);
        const Time start = Vga::retrace_start(f), end = Vga::retrace_end(f);
        // The interval is half open: the start belongs to the pulse and the end does not.
        const Time edges[] = {start - 1, start, end - 1, end};
        const bool expected[] = {false, true, true, false};
        for (int i = 0; i < 4; ++i) {
            // The status port reports the beam at the scheduler's present time, so moving the
            // clock is all that is needed.
            scheduler.set_now(edges[i]);
            EXPECT_EQ((vga.in(0x3DA) & 0x08) != 0, expected[i]) << "edge " << i;
            EXPECT_EQ(Vga::in_vertical_retrace(edges[i]), expected[i]) << "edge " << i;
        }
    }
}

TEST_F(VgaTest, DisplayBitIsSetOutsideTheActivePicture) {
    struct Point {
        Time t;
        bool blank;
    };
    const Point points[] = {
        {0, false},
        {VgaTiming::dot_start(639), false},
        {VgaTiming::dot_start(640) - 1, false},
        {VgaTiming::dot_start(640), true},  // horizontal blanking of line 0
        {VgaTiming::dot_start(799), true},
        {VgaTiming::line_start(1), false},
        {VgaTiming::line_start(479) + 1, false},
        {VgaTiming::line_start(480), true},  // below the picture
        {Vga::retrace_start(0), true},
        {VgaTiming::line_start(524) + 1000, true},
        {Vga::frame_start(1), false},
    };
    for (const Point& p : points) {
        scheduler.set_now(p.t);
        EXPECT_EQ((vga.in(0x3DA) & 0x01) != 0, p.blank) << "t " << p.t;
    }
}

TEST_F(VgaTest, PollingEvery98MicrosecondsMissesSomeRetracePulses) {
    const auto frames_seen = [this](Time step, Time from, std::int64_t frames) {
        std::vector<bool> seen(static_cast<std::size_t>(frames), false);
        const std::int64_t first = Vga::frame_at(from);
        // Runs until the poll time leaves the last wanted frame, and records for each frame
        // whether at least one poll fell into its pulse.
        for (Time t = from; Vga::frame_at(t) < first + frames; t += step) {
            scheduler.set_now(t);
            if (vga.in(0x3DA) & 0x08)
                seen[static_cast<std::size_t>(Vga::frame_at(t) - first)] = true;
        }
        return std::count(seen.begin(), seen.end(), true);
    };
    const std::int64_t frames = 600;
    // The pulse lasts about 63.6 microseconds, so steps of 98 can jump right over it.
    const auto coarse = frames_seen(98 * kMicrosecond, 0, frames);
    EXPECT_GT(coarse, 0);
    EXPECT_LT(coarse, frames);
    // Steps of 60 are shorter than the pulse and can't miss it. This run starts where the first
    // one ended, so the clock moves only forward.
    const auto fine = frames_seen(60 * kMicrosecond, Vga::frame_start(frames), frames);
    EXPECT_EQ(fine, frames);
}

// ---- State hash -----------------------------------------------------------------------

TEST_F(VgaTest, StateHashCoversPlanesAndDacOnly) {
    Scheduler other_scheduler;
    Vga other(other_scheduler);
    other.set_mode(0x12);
    const std::uint64_t base = vga.state_hash();
    // Two separate objects with equal contents must agree. The change flags were cleared in one
    // and not in the other, so they can't be part of the hash.
    EXPECT_EQ(other.state_hash(), base);

    // Registers, latches and indices are not part of it.
    gc(8, 0x0F);
    out16(0x3C4, 0x0302);
    vga.set_overscan(3);
    vga.out(0x3C8, 77);
    EXPECT_EQ(vga.state_hash(), base);

    // Any plane byte, hidden ones included, and which plane holds it.
    vga.set_plane_byte(2, 65535, 1);
    const std::uint64_t plane2 = vga.state_hash();
    EXPECT_NE(plane2, base);
    vga.set_plane_byte(2, 65535, 0);
    vga.set_plane_byte(1, 65535, 1);
    // The same byte at the same offset but in another plane must give another hash, so the plane
    // takes part as well as the value.
    EXPECT_NE(vga.state_hash(), plane2);
    EXPECT_NE(vga.state_hash(), base);
    vga.set_plane_byte(1, 65535, 0);
    // Undoing the change brings back the first value: the hash depends on the present contents,
    // not on how they came about.
    EXPECT_EQ(vga.state_hash(), base);

    // Any DAC component.
    vga.out(0x3C8, 200);
    // Entry 200 is black after the mode set, so this changes a single component by one level.
    for (std::uint8_t v : {0, 0, 1}) vga.out(0x3C9, v);
    EXPECT_NE(vga.state_hash(), base);
}

}  // namespace
}  // namespace pc

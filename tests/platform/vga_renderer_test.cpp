/*
 * Checks what the renderer puts into a 640 by 480 frame and when it leaves that frame alone. The
 * tests drive a Vga through its ports and its memory window, call render, and compare pixels with
 * the expected colours. A typical test renders once to use up the changes left by the mode set,
 * fills the frame with a sentinel, makes one change and renders again, so any pixel that still
 * holds the sentinel was not written. The Vga records which rows and colours changed, and render
 * consumes those records, which makes the order of these steps matter.
 */
#include "platform/vga_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/scheduler.h"
#include "platform/vga.h"

namespace pc {
namespace {

using Rgba = std::array<std::uint8_t, 4>;  // bytes in memory order

// The expected colours all carry an alpha byte of 255 and no byte of this value is 255, so it
// can't be mistaken for a rendered pixel.
constexpr std::uint32_t kSentinel = 0x12345678;

// The 16 colours of mode 0x12 after the BIOS mode set, as 8-bit R, G, B.
constexpr Rgba kBiosColours[16] = {
    {0, 0, 0, 255},     {0, 0, 170, 255},    {0, 170, 0, 255},    {0, 170, 170, 255},
    {170, 0, 0, 255},   {170, 0, 170, 255},  {170, 85, 0, 255},   {170, 170, 170, 255},
    {85, 85, 85, 255},  {85, 85, 255, 255},  {85, 255, 85, 255},  {85, 255, 255, 255},
    {255, 85, 85, 255}, {255, 85, 255, 255}, {255, 255, 85, 255}, {255, 255, 255, 255},
};

// Copies the bytes instead of shifting them out, so the comparison is on memory order and holds on
// hosts of either endianness.
Rgba bytes_of(std::uint32_t pixel) {
    Rgba b;
    std::memcpy(b.data(), &pixel, 4);
    return b;
}

class VgaRendererTest : public ::testing::Test {
  protected:
    // The mode set marks all rows and the palette as changed, and nothing clears that here, so the
    // first render of a test draws the whole picture.
    void SetUp() override { vga.set_mode(Vga::kModeGraphics); }

    void gc(std::uint8_t index, std::uint8_t value) {
        vga.out(0x3CE, index);
        vga.out(0x3CF, value);
    }
    // Paints one pixel through write mode 2 and the bit mask.
    void paint(int x, int y, std::uint8_t colour) {
        gc(5, 0x02);
        // The leftmost pixel of a byte is its top bit: x = 100 is bit 100 % 8 = 4 from the left,
        // mask 0x08, in byte 12 of its row.
        gc(8, static_cast<std::uint8_t>(0x80 >> (x % 8)));
        const auto offset = static_cast<std::uint16_t>(y * 80 + x / 8);
        // The read loads the latches, and the write takes the bits outside the mask from them.
        // Without it the seven neighbouring pixels would get whatever was latched before.
        vga.read_byte(offset);
        vga.write_byte(offset, colour);
        // Opens the bit mask again for later writes. Write mode 2 stays selected, so a plain
        // write_byte after paint still takes its data as a colour.
        gc(8, 0xFF);
    }
    // The DAC stores an entry when blue arrives, so the three components must follow the index in
    // this order. Each is a six-bit level from 0 to 63.
    void set_dac(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        vga.out(0x3C8, index);
        vga.out(0x3C9, r);
        vga.out(0x3C9, g);
        vga.out(0x3C9, b);
    }
    void attr(std::uint8_t index, std::uint8_t value) {
        // Reading the input status makes the next write to 0x3C0 an index. An index without bit
        // 0x20 also hands the palette to the CPU and blanks the picture until a later index sets
        // that bit.
        vga.in(0x3DA);
        vga.out(0x3C0, index);
        vga.out(0x3C0, value);
    }
    Rgba at(int x, int y) const { return bytes_of(frame[static_cast<std::size_t>(y) * 640 + x]); }
    bool row_is_sentinel(int y) const {
        const auto row = frame.begin() + static_cast<std::ptrdiff_t>(y) * 640;
        return std::all_of(row, row + 640, [](std::uint32_t p) { return p == kSentinel; });
    }
    void fill_sentinel() { std::fill(frame.begin(), frame.end(), kSentinel); }

    // Must stand before vga, which is constructed from it: members are initialised in the order of
    // declaration.
    Scheduler scheduler;
    Vga vga{scheduler};
    VgaRenderer renderer;
    std::vector<std::uint32_t> frame =
        std::vector<std::uint32_t>(VgaRenderer::kFramePixels, kSentinel);
};

TEST_F(VgaRendererTest, KnownPictureGivesTheBiosColoursInRgbaByteOrder) {
    for (int c = 0; c < 16; ++c) paint(c, 0, static_cast<std::uint8_t>(c));
    // The last pixel of the frame: byte 38399, mask 0x01.
    paint(639, 479, 14);
    paint(320, 240, 6);
    // Pixels 7 and 8 lie on either side of a byte boundary, so a slip of one bit or one byte would
    // show in the checks of pixels 6 to 9.
    paint(7, 100, 9);
    paint(8, 100, 12);

    EXPECT_TRUE(renderer.render(vga, frame));
    for (int c = 0; c < 16; ++c) EXPECT_EQ(at(c, 0), kBiosColours[c]) << "colour " << c;
    EXPECT_EQ(at(639, 479), kBiosColours[14]);
    EXPECT_EQ(at(638, 479), kBiosColours[0]);
    EXPECT_EQ(at(320, 240), kBiosColours[6]);
    EXPECT_EQ(at(6, 100), kBiosColours[0]);
    EXPECT_EQ(at(7, 100), kBiosColours[9]);
    EXPECT_EQ(at(8, 100), kBiosColours[12]);
    EXPECT_EQ(at(9, 100), kBiosColours[0]);
    EXPECT_EQ(at(16, 0), kBiosColours[0]);
    EXPECT_EQ(bytes_of(renderer.overscan_rgba()), kBiosColours[0]);
}

TEST_F(VgaRendererTest, DacComponentsWidenToEightBits) {
    set_dac(0, 1, 32, 62);
    ASSERT_TRUE(renderer.render(vga, frame));
    // The expected bytes are the six bits shifted left by two with the top two bits repeated
    // below: 32 gives 128 + 2 = 130 and 62 gives 248 + 3 = 251. Plain shifting would leave full
    // white at 252.
    EXPECT_EQ(at(0, 0), (Rgba{4, 130, 251, 255}));
}

TEST_F(VgaRendererTest, UnchangedPictureRendersNothing) {
    ASSERT_TRUE(renderer.render(vga, frame));
    fill_sentinel();
    EXPECT_FALSE(renderer.render(vga, frame));
    // Neither does a write that stores what is there, nor a write to the hidden rows.
    vga.write_byte(800, 0x00);
    // Offset 40000 is in row 500, below the 38400 bytes that the picture shows.
    vga.write_byte(40000, 0xFF);
    EXPECT_FALSE(renderer.render(vga, frame));
    for (int y = 0; y < 480; ++y) ASSERT_TRUE(row_is_sentinel(y)) << y;
}

TEST_F(VgaRendererTest, ChangedRowIsTheOnlyRowRendered) {
    ASSERT_TRUE(renderer.render(vga, frame));
    fill_sentinel();
    paint(100, 123, 10);
    EXPECT_TRUE(renderer.render(vga, frame));
    for (int y = 0; y < 480; ++y) {
        if (y == 123) {
            // One changed pixel redraws its whole row, so no sentinel may remain anywhere in row
            // 123.
            EXPECT_FALSE(std::any_of(frame.begin() + y * 640, frame.begin() + (y + 1) * 640,
                                     [](std::uint32_t p) { return p == kSentinel; }));
        } else {
            ASSERT_TRUE(row_is_sentinel(y)) << y;
        }
    }
    EXPECT_EQ(at(100, 123), kBiosColours[10]);
    EXPECT_EQ(at(101, 123), kBiosColours[0]);
    // Rendering must also clear the row flags, or the same row would be drawn again in each later
    // frame.
    EXPECT_FALSE(vga.any_row_dirty());
}

TEST_F(VgaRendererTest, DacChangeOfAShownColourRerendersEveryRow) {
    paint(5, 5, 15);
    ASSERT_TRUE(renderer.render(vga, frame));
    fill_sentinel();
    // Colour 0 goes through palette register 0 to DAC entry 0, so all pixels but the painted one
    // turn red although no plane byte changed.
    set_dac(0, 63, 0, 0);
    EXPECT_TRUE(renderer.render(vga, frame));
    EXPECT_EQ(at(5, 5), kBiosColours[15]);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (x == 5 && y == 5) continue;
            ASSERT_EQ(at(x, y), (Rgba{255, 0, 0, 255})) << x << "," << y;
        }
    }
    EXPECT_FALSE(vga.palette_changed());
}

TEST_F(VgaRendererTest, DacChangeOfAnUnshownEntryRendersNothing) {
    ASSERT_TRUE(renderer.render(vga, frame));
    fill_sentinel();
    // The palette registers hold at most 0x3F after the mode set, so they reach no entry above 63.
    set_dac(100, 63, 63, 63);  // no attribute register points at entry 100
    EXPECT_FALSE(renderer.render(vga, frame));
    EXPECT_TRUE(row_is_sentinel(0));
    EXPECT_TRUE(row_is_sentinel(479));
}

TEST_F(VgaRendererTest, AttributePaletteAndColourPlaneEnableMapThePixels) {
    paint(0, 0, 1);
    paint(1, 0, 15);
    attr(0x01, 0x3F);  // palette address source clear to load a palette register
    attr(0x32, 0x07);  // then set again with colour plane enable 0x07
    // The plane enable masks the colour before the palette lookup: 15 & 7 = 7 selects register 7,
    // which still holds the BIOS value.
    ASSERT_TRUE(renderer.render(vga, frame));
    EXPECT_EQ(at(0, 0), kBiosColours[15]);  // colour 1 now shows entry 63
    EXPECT_EQ(at(1, 0), kBiosColours[7]);   // colour 15 masked to 7
}

TEST_F(VgaRendererTest, PixelMaskAppliesToTheDacIndex) {
    paint(0, 0, 9);        // shows entry 57 = 0b111001
    vga.out(0x3C6, 0x07);  // entry 1
    ASSERT_TRUE(renderer.render(vga, frame));
    EXPECT_EQ(at(0, 0), kBiosColours[1]);
}

TEST_F(VgaRendererTest, BorderChangeIsReportedWithoutTouchingThePicture) {
    ASSERT_TRUE(renderer.render(vga, frame));
    fill_sentinel();
    vga.set_overscan(4);
    // True means that something to be shown has changed, not that pixels were written: here the
    // border colour alone differs and the frame keeps its sentinels.
    EXPECT_TRUE(renderer.render(vga, frame));
    EXPECT_EQ(bytes_of(renderer.overscan_rgba()), kBiosColours[4]);
    EXPECT_TRUE(row_is_sentinel(0));
    EXPECT_TRUE(row_is_sentinel(479));
}

TEST_F(VgaRendererTest, ClearedPaletteAddressSourceShowsOnlyTheOverscanColour) {
    paint(3, 3, 15);
    vga.set_overscan(2);
    vga.in(0x3DA);
    // One index write with bit 0x20 clear is enough to blank the picture. It also leaves the
    // flip-flop waiting for data.
    vga.out(0x3C0, 0x00);
    ASSERT_TRUE(renderer.render(vga, frame));
    EXPECT_EQ(at(3, 3), kBiosColours[2]);
    EXPECT_EQ(at(0, 0), kBiosColours[2]);
    vga.out(0x3C0, 0x00);  // data for register 0, then the index with the bit set again
    // If the data write above were missing, this 0x20 would be taken as data for register 0 and
    // the picture would stay blank.
    vga.out(0x3C0, 0x20);
    ASSERT_TRUE(renderer.render(vga, frame));
    EXPECT_EQ(at(3, 3), kBiosColours[15]);
    EXPECT_EQ(at(0, 0), kBiosColours[0]);
}

TEST_F(VgaRendererTest, TextModeShowsABlackPictureInsideTheBorder) {
    paint(3, 3, 15);
    // Puts white at (3, 3) first, so the black found there later must have been written by the
    // text mode render.
    ASSERT_TRUE(renderer.render(vga, frame));
    vga.set_mode(Vga::kModeText);
    vga.set_overscan(1);
    ASSERT_TRUE(renderer.render(vga, frame));
    EXPECT_EQ(at(3, 3), kBiosColours[0]);
    EXPECT_EQ(bytes_of(renderer.overscan_rgba()), kBiosColours[1]);
}

TEST_F(VgaRendererTest, InvalidateRendersEveryRowAgain) {
    ASSERT_TRUE(renderer.render(vga, frame));
    fill_sentinel();
    // Nothing in the Vga has changed, so the redraw comes from this call alone. A caller needs it
    // when the frame no longer holds the last picture, because unchanged rows are not written.
    renderer.invalidate();
    EXPECT_TRUE(renderer.render(vga, frame));
    EXPECT_TRUE(
        std::none_of(frame.begin(), frame.end(), [](std::uint32_t p) { return p == kSentinel; }));
}

// Every pixel of a picture of random plane bytes, shown through random attribute palette
// registers and DAC entries, is the DAC colour of its four plane bits: with each
// conversion, for a whole picture and for rows changed later.
TEST_F(VgaRendererTest, EveryPixelIsTheColourOfItsPlaneBits) {
    std::uint32_t seed = 2024;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after short periods.
        return static_cast<std::uint8_t>(seed >> 16);
    };
    // The order in which the three arguments call next is unspecified, so the colours can differ
    // between compilers. The test still holds because the expected colours are read back from the
    // DAC.
    for (int e = 0; e < 256; ++e)
        set_dac(static_cast<std::uint8_t>(e), next() & 0x3F, next() & 0x3F, next() & 0x3F);
    for (int r = 0; r < 16; ++r) attr(static_cast<std::uint8_t>(r), next() & 0x3F);
    // With bit 0x20 in the index the display owns the palette, so the data byte 0 is ignored and
    // register 0 keeps its random value.
    attr(0x20, 0);  // palette address source set again
    const auto fill = [&](int first_row, int rows) {
        for (int p = 0; p < Vga::kPlanes; ++p)
            for (int offset = first_row * 80; offset < (first_row + rows) * 80; ++offset)
                vga.set_plane_byte(p, static_cast<std::uint16_t>(offset), next());
    };
    // Collects the colour bit by bit, independently of the renderer's own conversion: x = 10 is
    // byte 1 of the row, mask 0x20, and plane p supplies bit p. The step from colour to RGBA uses
    // the shared rgba function, whose values are pinned by the fixed-colour tests.
    const auto expected = [&](int x, int y) {
        const auto offset = static_cast<std::size_t>(y * 80 + x / 8);
        std::uint8_t colour = 0;
        for (int p = 0; p < Vga::kPlanes; ++p)
            if (vga.plane(p)[offset] & (0x80 >> (x % 8))) colour |= 1 << p;
        return bytes_of(VgaRenderer::rgba(vga.dac_entry(vga.display_dac_index(colour))));
    };
    const auto check = [&](const char* what) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(at(x, y), expected(x, y)) << what << " " << x << "," << y;
    };

    for (const auto conversion :
         {VgaRenderer::Conversion::fastest, VgaRenderer::Conversion::portable}) {
        SCOPED_TRACE(conversion == VgaRenderer::Conversion::portable ? "portable" : "fastest");
        // A new renderer for each conversion, so the second run can't lean on what the first one
        // remembered.
        VgaRenderer r(conversion);
        fill(0, 480);
        fill_sentinel();
        ASSERT_TRUE(r.render(vga, frame));
        check("whole picture");
        // Three rows in the middle and the last row change. The check still covers the whole
        // picture, so rows left alone must keep their correct pixels.
        fill(200, 3);
        fill(479, 1);
        ASSERT_TRUE(r.render(vga, frame));
        check("changed rows");
    }
}

TEST_F(VgaRendererTest, TooSmallFrameIsRefused) {
    std::vector<std::uint32_t> small(VgaRenderer::kFramePixels - 1);
    EXPECT_THROW(renderer.render(vga, small), std::invalid_argument);
}

}  // namespace
}  // namespace pc

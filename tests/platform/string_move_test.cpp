// REP MOVSB through the machine: in the video window it must give exactly what the byte
// loop "read, then write" gives, in every write mode; in RAM it copies forward.
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/vga.h"
#include "platform/vga_renderer.h"
#include "support/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineTest;

class StringMove : public MachineTest {
  protected:
    // Fills all four planes directly, past the write mode and map mask, with bytes that depend on
    // plane and offset, so a copy from a wrong place or plane shows up. It can be called again to
    // restart from the same contents.
    void SetUp() override {
        MachineTest::SetUp();
        bios_set_mode(0x12);
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 65536; ++i)
                m().vga().set_plane_byte(p, static_cast<std::uint16_t>(i),
                                         static_cast<std::uint8_t>(i * 7 + p * 61 + (i >> 8)));
    }
    // The read completes before the write, as pokeb's argument, so each write finds the latches
    // loaded from its own source byte.
    void byte_loop(std::uint16_t dst, std::uint16_t src, int n) {
        for (int i = 0; i < n; ++i)
            pokeb(0xA000, static_cast<std::uint16_t>(dst + i),
                  peekb(0xA000, static_cast<std::uint16_t>(src + i)));
    }
    std::vector<std::uint8_t> planes(std::uint16_t at, int n) {
        std::vector<std::uint8_t> v;
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < n; ++i)
                v.push_back(m().vga().plane_byte(p, static_cast<std::uint16_t>(at + i)));
        return v;
    }
};

struct MoveCase {
    const char* name;
    std::uint8_t write_mode;
    std::uint8_t map_mask;
    std::uint16_t src;
    int overlap;  // destination = src + overlap
};

class StringMoveModes : public StringMove, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StringMoveModes, SameBytesAndLatchesAsTheByteLoop) {
    const MoveCase& c = GetParam();
    // A word written to 0x3CE puts the low byte in the index register and the high byte in the
    // data register: write mode 1 gives 0x0105.
    outport(0x3CE, static_cast<std::uint16_t>(c.write_mode << 8 | 0x05));
    outport(0x3C4, static_cast<std::uint16_t>(c.map_mask << 8 | 0x02));
    outport(0x3CE, 0x0A00);  // set/reset colour for write mode 3
    const std::uint16_t n = 40;
    // The same move twice: by string move into one place, by the loop into another.
    const std::uint16_t a = static_cast<std::uint16_t>(c.src + c.overlap);
    movsb(FarPtr{0xA000, a}, FarPtr{0xA000, c.src}, n);
    const auto by_move = planes(a, n);
    std::array<std::uint8_t, 4> latch_move{};
    for (int p = 0; p < 4; ++p) latch_move[p] = m().vga().latch(p);
    // The loop must start from the same planes as the string move. In the overlapping case, source
    // 1000 and destination 1003, the first move has already changed bytes the loop will read.
    SetUp();
    outport(0x3CE, static_cast<std::uint16_t>(c.write_mode << 8 | 0x05));
    outport(0x3C4, static_cast<std::uint16_t>(c.map_mask << 8 | 0x02));
    outport(0x3CE, 0x0A00);
    byte_loop(a, c.src, n);
    EXPECT_EQ(by_move, planes(a, n)) << c.name;
    for (int p = 0; p < 4; ++p) EXPECT_EQ(latch_move[p], m().vga().latch(p)) << c.name;
}

// At 80 bytes a row, 480 rows end at offset 38400. Offset 40000 is therefore hidden, and 40000 -
// 30000 = 10000 is at the start of visible row 125.
INSTANTIATE_TEST_SUITE_P(Vga, StringMoveModes,
                         ::testing::Values(MoveCase{"mode1_hidden_to_visible", 1, 0x0F, 40000,
                                                    -30000},
                                           MoveCase{"mode1_two_planes", 1, 0x05, 40000, -30000},
                                           MoveCase{"mode1_overlapping_forward", 1, 0x0F, 1000, 3},
                                           MoveCase{"mode0", 0, 0x0F, 40000, -30000},
                                           MoveCase{"mode3", 3, 0x0F, 40000, -30000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringMove, VisibleRowsChangedByAMoveAreRedrawn) {
    outport(0x3CE, 0x0105);
    std::vector<std::uint32_t> frame(640 * 480);
    VgaRenderer renderer;
    // SetUp wrote to every row, so a frame is rendered first; what is dirty afterwards comes from
    // the move.
    renderer.render(m().vga(), frame);
    // Offsets 8000 to 8079 are exactly row 100, so row 101 must stay unmarked.
    movsb(FarPtr{0xA000, 80 * 100}, FarPtr{0xA000, 80 * 500}, 80);
    EXPECT_TRUE(m().vga().row_dirty(100));
    EXPECT_FALSE(m().vga().row_dirty(101));
}

TEST_F(StringMove, ConventionalMemoryCopiesForwardAndWrapsInTheSegment) {
    // The cast wraps the offsets: values 1 to 4 go to 0xFFFC to 0xFFFF and 5 to 8 to offsets 0 to
    // 3 of the same segment. The move must wrap its source offset likewise.
    for (int i = 0; i < 8; ++i)
        pokeb(0x2000, static_cast<std::uint16_t>(0xFFFC + i), static_cast<std::uint8_t>(i + 1));
    movsb(FarPtr{0x3000, 0}, FarPtr{0x2000, 0xFFFC}, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(peekb(0x3000, static_cast<std::uint16_t>(i)), i + 1);
    // Overlapping forward by one repeats the first byte, as REP MOVSB does.
    movsb(FarPtr{0x3000, 1}, FarPtr{0x3000, 0}, 6);
    // Seven bytes: the one at offset 0 and the six copies of it.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(peekb(0x3000, static_cast<std::uint16_t>(i)), 1);
}

}  // namespace
}  // namespace pc

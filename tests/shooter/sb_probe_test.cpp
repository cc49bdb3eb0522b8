/*
 * Tests the search for a Sound Blaster step by step: the probe of one base, the scan over the
 * bases, the test of one interrupt line, the search over the lines and sb_init(), which leaves the
 * card ready. The steps share sb_base: the probe looks at the base it holds, the scan leaves its
 * result there, and the line tests run after a probe has answered at it. Vectors and the interrupt
 * mask are noted before a search and compared afterwards, because trying a line must leave no
 * trace. Cases with another card boot a second machine and reset the globals, which survive the
 * first.
 */
#include "shooter/sb_probe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/audio_devices.h"
#include "support/shooter_fixture.h"

namespace shooter {
namespace {

class SbProbeTest : public testing::ShooterTest {
  protected:
    // The raw entries of the vector table for the lines that irq_detect tries.
    static std::array<std::uint32_t, 4> vector_entries() {
        std::array<std::uint32_t, 4> v{};
        const int vectors[] = {0x0F, 0x0A, 0x0B, 0x0D};
        for (int i = 0; i < 4; ++i) {
            // An entry takes four bytes, the offset word before the segment word: vector 0x0F lies
            // at 0x3C, with its segment at 0x3E.
            const auto at = static_cast<std::uint16_t>(vectors[i] * 4);
            v[i] = pc::peek(0, at) | static_cast<std::uint32_t>(pc::peek(0, at + 2)) << 16;
        }
        return v;
    }
};

TEST_F(SbProbeTest, ProbeAnswersWithDspAndFmTimerAtTheCardsBase) {
    sb_base = 0x220;
    EXPECT_EQ(sb_probe(), 4 + 2);
    sb_base = 0x230;
    EXPECT_EQ(sb_probe(), 0);
}

TEST_F(SbProbeTest, ProbeResetsTheDspAndAsksItToIdentify) {
    sb_base = 0x220;
    const std::size_t mark = log_mark();
    sb_probe();
    // 0xE0 with 0xC6 (answered 0x39); nothing else reaches the DSP.
    EXPECT_EQ(log_lines("dsp ", mark), (std::vector<std::string>{"dsp e0", "dsp c6"}));
}

struct ScanCase {
    std::uint16_t card_base;
    std::uint16_t found_base;
};

class SbScanTest : public SbProbeTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(SbScanTest, ScanStopsAtTheCardsBase) {
    // SetUp() has already started a machine with the default card, so the case boots its own.
    // GetParam() is static, which lets the lambda call it without a capture.
    boot([](pc::MachineConfig& c) { c.sb_port = GetParam().card_base; });
    testing::reset_shooter_globals();
    EXPECT_EQ(sb_scan(), 6);
    EXPECT_EQ(sb_base, GetParam().found_base);
}

INSTANTIATE_TEST_SUITE_P(Bases, SbScanTest,
                         ::testing::Values(ScanCase{0x220, 0x220}, ScanCase{0x240, 0x240},
                                           ScanCase{0x260, 0x260}, ScanCase{0x210, 0x210}),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                             char name[16];
                             // The test framework accepts only letters, digits and underscores in
                             // these names; the base in hex gives "Card220".
                             std::snprintf(name, sizeof name, "Card%x", info.param.card_base);
                             return std::string(name);
                         });

TEST_F(SbProbeTest, DetectFindsTheDefaultLineAndPutsEverythingBack) {
    sb_base = 0x220;
    ASSERT_EQ(sb_probe() & 4, 4);
    const auto vectors = vector_entries();
    const std::uint8_t mask = pc::inportb(0x21);
    const pc::Isr line7 = pc::getvect(0x0F);
    EXPECT_EQ(irq_detect(), 7);
    EXPECT_EQ(vector_entries(), vectors);
    EXPECT_EQ(pc::getvect(0x0F), line7);
    EXPECT_EQ(pc::inportb(0x21), mask);
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
}

TEST_F(SbProbeTest, ALineWithoutTheCardFailsAndIsPutBack) {
    sb_base = 0x220;
    ASSERT_EQ(sb_probe() & 4, 4);
    const auto vectors = vector_entries();
    const std::uint8_t mask = pc::inportb(0x21);
    EXPECT_EQ(irq_test(3), 0);
    EXPECT_EQ(irq_test(5), 0);
    EXPECT_EQ(vector_entries(), vectors);
    EXPECT_EQ(pc::inportb(0x21), mask);
    // The card's own line still works after the failed tests.
    EXPECT_EQ(irq_test(7), 1);
}

TEST_F(SbProbeTest, LineTestWaitsThreeBiosTicksTwice) {
    sb_base = 0x220;
    ASSERT_EQ(sb_probe() & 4, 4);
    const pc::Time start = m().now();
    EXPECT_EQ(irq_test(7), 1);
    // Two waits of 2 to 3 ticks of 54.9 ms each (the first tick may come at once).
    const double ms = pc::to_ms(m().now() - start);
    // The bounds come to 219.6 ms and 331 ms. Even a successful test takes this long: it doesn't
    // stop early when the interrupt arrives.
    EXPECT_GT(ms, 2 * 2 * 54.9);
    EXPECT_LT(ms, 2 * 3 * 55.0 + 1);
}

struct LineCase {
    int card_irq;
    std::uint16_t detected;
};

class IrqDetectTest : public SbProbeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(IrqDetectTest, FindsTheCardsLine) {
    boot([](pc::MachineConfig& c) { c.sb_irq = GetParam().card_irq; });
    testing::reset_shooter_globals();
    sb_base = 0x220;
    ASSERT_EQ(sb_probe() & 4, 4);
    const auto vectors = vector_entries();
    EXPECT_EQ(irq_detect(), GetParam().detected);
    EXPECT_EQ(vector_entries(), vectors);
}

INSTANTIATE_TEST_SUITE_P(Lines, IrqDetectTest,
                         ::testing::Values(LineCase{7, 7}, LineCase{2, 2}, LineCase{3, 3},
                                           LineCase{5, 5}, LineCase{10, 0}),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             return "CardOnLine" + std::to_string(info.param.card_irq);
                         });

TEST_F(SbProbeTest, InitPreparesTheCard) {
    const pc::Isr bios_line7 = pc::getvect(0x0F);
    const std::size_t mark = log_mark();
    ASSERT_EQ(sb_init(), 1);
    EXPECT_EQ(sb_base, 0x220);
    EXPECT_EQ(sb_irq, 7);
    EXPECT_EQ(sb_saved_vector, bios_line7);
    EXPECT_NE(pc::getvect(0x0F), bios_line7);  // the placeholder
    EXPECT_EQ(pc::inportb(0x21) & 0x80, 0);    // line 7 unmasked
    EXPECT_TRUE(m().audio().dsp().speaker_on());
    const auto dsp = log_lines("dsp ", mark);
    // Without this, size() - 2 would wrap round to a huge index for a shorter log.
    ASSERT_GE(dsp.size(), 2u);
    EXPECT_EQ(dsp[dsp.size() - 2], "dsp e1");
    EXPECT_EQ(dsp.back(), "dsp d1");
    // An interrupt of the card now ends at the placeholder, which sends the
    // end-of-interrupt: a second one is delivered and ended too.
    for (int i = 0; i < 2; ++i) {
        // Command 0xF2 makes the DSP raise its interrupt without playing anything; the read of
        // 0x22E below acknowledges it on the card.
        pc::outportb(0x22C, 0xF2);
        run(pc::kMillisecond);
        pc::inportb(0x22E);
        EXPECT_EQ(m().pic().requests(0) & 0x80, 0) << i;
        // A line left in service would hold back the next interrupt of that line, so the second
        // round would fail if the end-of-interrupt were missing.
        EXPECT_EQ(m().pic().in_service(0), 0) << i;
    }
    // One during the test of line 7, then the two above.
    EXPECT_EQ(log_lines("sb irq", mark).size(), 3u);
}

TEST_F(SbProbeTest, WithoutACardNothingIsFoundNorInstalled) {
    boot([](pc::MachineConfig& c) { c.sb_present = false; });
    testing::reset_shooter_globals();
    const std::uint8_t mask = pc::inportb(0x21);
    EXPECT_EQ(sb_scan(), 0);
    // The same value as for a card found at 0x210; only the returned 0 tells the two apart.
    EXPECT_EQ(sb_base, 0x210);
    EXPECT_EQ(sb_init(), 0);
    EXPECT_EQ(pc::inportb(0x21), mask);
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
    EXPECT_TRUE(log_lines("vector").empty());
}

}  // namespace
}  // namespace shooter

// ZEGAR of crates: the 10 198 Hz service, its two counters, the chaining to the previous
// timer handler and the restored 18.52 Hz timer.
#include "common/zegar.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "platform/pit8253.h"
#include "platform/vga.h"
#include "support/machine_fixture.h"

namespace {

using pc::kMillisecond;
using pc::kSecond;
using pc::Time;

constexpr double kTickSeconds = 117.0 / 1193182.0;

std::uint32_t bios_ticks() {
    return static_cast<std::uint32_t>(pc::peek(0x40, 0x6C) | (pc::peek(0x40, 0x6E) << 16));
}

// What a previous timer handler saw each time the service called it.
struct PreviousHandlerLog {
    std::vector<std::uint16_t> licznik_at_call;
    std::vector<bool> interrupts_enabled;
    int depth = 0;
    bool reentered = false;
    std::uint16_t run_for_ticks = 0;  // the first call keeps running this many ticks
};
PreviousHandlerLog previous;

void previous_handler() {
    if (previous.depth > 0) previous.reentered = true;
    ++previous.depth;
    previous.licznik_at_call.push_back(static_cast<std::uint16_t>(licznik_przerwan));
    previous.interrupts_enabled.push_back(pc::machine().interrupts_enabled());
    pc::outportb(0x20, 0x20);
    if (previous.run_for_ticks != 0 && previous.licznik_at_call.size() == 1) {
        // A slow previous handler: it ends the interrupt, lets the next ones in and keeps
        // running for longer than 550 ticks.
        pc::enable();
        const std::uint16_t until =
            static_cast<std::uint16_t>(licznik_przerwan + previous.run_for_ticks);
        const Time limit = pc::machine().now() + kSecond;
        while (licznik_przerwan != until && pc::machine().now() < limit) pc::idle();
        pc::disable();
    }
    --previous.depth;
}

class ZegarTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        licznik_przerwan = 0;
        faza_wyswietlania = 0;
        previous = PreviousHandlerLog{};
        bios_timer_ = m().get_vector(8);
    }
    void TearDown() override {
        przywroc_zegar();
        MachineTest::TearDown();
    }
    // Waits on a condition as the games do; false when `limit` passed first.
    template <typename Pred>
    bool wait_for(Pred done, Time limit = 10 * kSecond) {
        const Time end = m().now() + limit;
        while (!done()) {
            if (m().now() > end) return false;
            pc::idle();
        }
        return true;
    }
    void next_tick() {
        const std::uint16_t start = licznik_przerwan;
        ASSERT_TRUE(wait_for([&] { return licznik_przerwan != start; }));
    }

    pc::Isr bios_timer_ = nullptr;
};

TEST_F(ZegarTest, ProgramsChannel0ToDivisor117InMode2) {
    inicjuj_zegar();
    EXPECT_EQ(m().pit().divisor0(), 117u);
    EXPECT_EQ(m().pit().channel(0).mode, 2);
    EXPECT_NE(m().get_vector(8), bios_timer_);
    EXPECT_NE(m().log().captured().find("pit0 divisor 117"), std::string::npos);
}

TEST_F(ZegarTest, HundredTicksLast9Point81Milliseconds) {
    inicjuj_zegar();
    next_tick();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        licznik_przerwan = 0;
        const Time start = m().now();
        ASSERT_TRUE(wait_for([] { return licznik_przerwan >= 100; }));
        EXPECT_EQ(licznik_przerwan, 100);
        EXPECT_NEAR(pc::to_ms(m().now() - start), 100 * kTickSeconds * 1000, 0.01);  // 9.806
    }
}

TEST_F(ZegarTest, FazaCountsTicksSinceTheLastRetraceItSaw) {
    inicjuj_zegar();
    // Sample after every event; a drop of the counter is a tick that found the retrace.
    std::vector<int> peaks;
    std::vector<std::int64_t> drop_frames;
    std::uint16_t last = faza_wyswietlania;
    const Time end = m().now() + 2 * kSecond;
    while (m().now() < end) {
        pc::idle();
        const std::uint16_t f = faza_wyswietlania;
        if (f < last) {
            EXPECT_EQ(f, 0);
            EXPECT_TRUE(pc::Vga::in_vertical_retrace(m().now()))
                << "dropped outside a retrace at " << pc::to_ms(m().now()) << " ms";
            peaks.push_back(last);
            drop_frames.push_back(pc::Vga::frame_at(m().now()));
        }
        last = f;
    }
    // About 120 retraces in 2 s; the 63.6 us pulse is seen by about two ticks in three.
    ASSERT_GT(peaks.size(), 60u);
    EXPECT_LT(peaks.size(), 121u);
    for (std::size_t i = 1; i < drop_frames.size(); ++i)
        EXPECT_GT(drop_frames[i], drop_frames[i - 1]) << "two drops in one frame";
    // A frame is 170.14 ticks: each peak is the count of one frame, or of two or three
    // when the ticks missed retraces in between. The first peak is a partial frame.
    const double ticks_per_frame = (1.0 / 59.94) / kTickSeconds;
    int one_frame = 0;
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        SCOPED_TRACE(i);
        const double frames = peaks[i] / ticks_per_frame;
        const long whole = std::lround(frames);
        EXPECT_GE(whole, 1);
        EXPECT_NEAR(peaks[i], whole * ticks_per_frame, 1.5);
        if (whole == 1) ++one_frame;
    }
    EXPECT_GT(one_frame, static_cast<int>(peaks.size()) / 2);
}

TEST_F(ZegarTest, PreviousHandlerIsCalledEvery550TicksWithInterruptsOff) {
    m().set_vector(8, &previous_handler);
    inicjuj_zegar();
    ASSERT_TRUE(wait_for([] { return previous.licznik_at_call.size() >= 4; }));
    // Called in place of the end-of-interrupt of the 550th tick, before it is counted.
    EXPECT_EQ(previous.licznik_at_call, (std::vector<std::uint16_t>{549, 1099, 1649, 2199}));
    for (bool enabled : previous.interrupts_enabled) EXPECT_FALSE(enabled);
}

TEST_F(ZegarTest, BiosClockRunsAt18Point54HzWhileInstalled) {
    inicjuj_zegar();
    const std::uint32_t start = bios_ticks();
    m().spend(20 * kSecond);
    // 20 s * 10 198.1 / 550 = 370.8 ticks (the BIOS's own rate would give 364).
    EXPECT_NEAR(static_cast<double>(bios_ticks() - start), 370.8, 1.0);
}

TEST_F(ZegarTest, ChainIsSkippedWhileThePreviousHandlerStillRuns) {
    previous.run_for_ticks = 700;
    m().set_vector(8, &previous_handler);
    inicjuj_zegar();
    ASSERT_TRUE(wait_for([] { return previous.licznik_at_call.size() >= 2; }));
    EXPECT_FALSE(previous.reentered);
    // The first call ran through ticks 551-1250; the countdown expiring at tick 1100
    // was ended by the service itself and the next call came 550 ticks later.
    EXPECT_EQ(previous.licznik_at_call[0], 549);
    EXPECT_EQ(previous.licznik_at_call[1], 1649);
}

TEST_F(ZegarTest, RestoreRunsTheTimerAt18Point52HzWithTheBiosHandler) {
    inicjuj_zegar();
    m().spend(100 * kMillisecond);
    przywroc_zegar();
    EXPECT_EQ(m().get_vector(8), bios_timer_);
    EXPECT_EQ(m().pit().divisor0(), 0xFBA6u);
    EXPECT_EQ(m().pit().channel(0).mode, 2);
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
    EXPECT_NE(m().log().captured().find("vector 08 restored"), std::string::npos);

    // Count the BIOS ticks over 100 s of virtual time: 1 852 at 18.52 Hz (1 821 at the
    // BIOS's 18.21 Hz).
    const std::uint16_t counted = licznik_przerwan;
    const std::uint32_t start = bios_ticks();
    m().spend(100 * kSecond);
    const double hz = (bios_ticks() - start) / 100.0;
    EXPECT_NEAR(hz, 18.52, 0.011);
    EXPECT_EQ(licznik_przerwan, counted) << "the service still runs";
}

TEST_F(ZegarTest, ReinstallingAfterRestoreChainsToTheBiosAgain) {
    inicjuj_zegar();
    przywroc_zegar();
    inicjuj_zegar();
    const std::uint32_t start = bios_ticks();
    m().spend(kSecond);
    EXPECT_GE(bios_ticks() - start, 18u);
    przywroc_zegar();
    EXPECT_EQ(m().get_vector(8), bios_timer_);
}

}  // namespace

#include "platform/pit8253.h"

#include <gtest/gtest.h>

#include "platform/event_log.h"

namespace pc {
namespace {

struct CountingLine : InterruptLine {
    int raised[16] = {};
    std::vector<Time> times;
    Scheduler* s = nullptr;
    void raise(int line) override {
        ++raised[line];
        if (line == 0) times.push_back(s->now());
    }
};

class PitTest : public ::testing::Test {
  protected:
    Scheduler sched;
    CountingLine line;
    EventLog log;
    Pit8253 pit{sched, line, log};
    void SetUp() override { line.s = &sched; }
    // Running an event leaves the clock at that event's time, so the clock is moved to t
    // afterwards.
    void run_to(Time t) {
        while (sched.run_next(t)) {
        }
        sched.set_now(t);
    }
    void program0(std::uint16_t divisor) {
        // Selects channel 0, low byte then high byte, mode 2.
        pit.out(0x43, 0x34);
        pit.out(0x40, static_cast<std::uint8_t>(divisor));
        pit.out(0x40, static_cast<std::uint8_t>(divisor >> 8));
    }
};

TEST_F(PitTest, PowerOnRateIsTheBiosEighteenHertz) {
    run_to(10 * kSecond);
    EXPECT_EQ(line.raised[0], 182);  // 1 193 182 / 65 536 = 18.2065 Hz
}

struct RateCase {
    std::uint16_t divisor;
    int ticks_per_second;
};

class PitRateTest : public PitTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PitRateTest, Mode2DivisorGivesItsRate) {
    program0(GetParam().divisor);
    EXPECT_EQ(pit.divisor0(), GetParam().divisor == 0 ? 65536u : GetParam().divisor);
    run_to(kSecond);
    EXPECT_EQ(line.raised[0], GetParam().ticks_per_second);
}

// For example 1 193 182 / 116 = 10 286.05, and 0xFBA6 is 64 422, which gives 18.5; only whole
// ticks are counted.
INSTANTIATE_TEST_SUITE_P(Divisors, PitRateTest,
                         ::testing::Values(RateCase{1193, 1000}, RateCase{116, 10286},
                                           RateCase{117, 10198}, RateCase{0xFBA6, 18}));

TEST_F(PitTest, TicksAreEvenlySpacedFromTheLoad) {
    run_to(3 * kMillisecond);
    program0(1193);
    const Time loaded = sched.now();
    run_to(loaded + 5 * kMillisecond);
    ASSERT_EQ(line.times.size(), 5u);
    // Each expected time is converted from the total cycles since the load, so rounding cannot add
    // up from tick to tick.
    for (std::size_t i = 0; i < line.times.size(); ++i)
        EXPECT_EQ(line.times[i],
                  loaded + cycles_to_time(1193 * static_cast<int64_t>(i + 1), kPitHz));
}

TEST_F(PitTest, ControlWordStopsChannelUntilCountIsComplete) {
    pit.out(0x43, 0x34);
    pit.out(0x40, 0xA9);  // low byte only
    run_to(100 * kMillisecond);
    EXPECT_EQ(line.raised[0], 0);
    pit.out(0x40, 0x04);
    run_to(sched.now() + 10 * kMillisecond);
    // 0x04A9 is 1193, about one tick a millisecond.
    EXPECT_EQ(line.raised[0], 10);
}

TEST_F(PitTest, Channel2SquareWaveFollowsGate) {
    pit.out(0x43, 0xB6);
    pit.out(0x42, 100);
    pit.out(0x42, 0);
    EXPECT_TRUE(pit.output2());  // gate low: output high
    pit.set_gate2(true);
    const Time start = sched.now();
    int highs = 0;
    for (int i = 0; i < 100; ++i) {
        sched.set_now(start + cycles_to_time(i, kPitHz) + kPitHz / 2);
        highs += pit.output2() ? 1 : 0;
    }
    // The samples are one cycle apart and cover one period of 100, of which mode 3 is high for
    // half.
    EXPECT_EQ(highs, 50);
}

TEST_F(PitTest, LatchedCountReadsLowThenHigh) {
    program0(1000);
    sched.set_now(sched.now() + cycles_to_time(250, kPitHz) + 1);
    // Latches channel 0, so both reads return halves of the same count: 1000 - 250 = 750.
    pit.out(0x43, 0x00);
    const int lo = pit.in(0x40);
    const int hi = pit.in(0x40);
    EXPECT_EQ(lo | hi << 8, 750);
}

}  // namespace
}  // namespace pc

// The host's pace hook: a front end paced to a clock of its own stops virtual time where
// its input arrived and hands the input in there; a halted program (idle, a retrace poll)
// wakes for it as a CPU wakes for the keyboard's interrupt, a timed spend keeps its length,
// and a host that brings no input leaves the run exactly as it is without one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineTest;

// Retrace of the first frame: line 490 of 31 468.75 a second.
constexpr Time kFirstRetrace = 15'570'749'255;

std::vector<Time> g_key_isr_times;
void key_isr() {
    g_key_isr_times.push_back(machine().now());
    inportb(0x60);
    outportb(0x20, 0x20);
}

// Gives one key press at `at` (virtual time) when virtual time gets there, answering
// with slices of `slice` otherwise.
class OneKeyHost : public HostHooks {
  public:
    OneKeyHost(Machine& m, Time at, Time slice) : m_(m), at_(at), slice_(slice) {}
    Pacing pace(Time now, Time next) override {
        ++asked;
        if (!given_ && at_ <= next) return {std::max(at_, now), true};
        return {next + slice_, false};
    }
    void input(Time now) override {
        given_ = true;
        handed_in_at = now;
        m_.keyboard().key_down(0x1E, false);
    }
    int asked = 0;
    Time handed_in_at = kNever;

  private:
    Machine& m_;
    Time at_, slice_;
    bool given_ = false;
};

class MachinePacing : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        g_key_isr_times.clear();
        setvect(9, key_isr);
    }
    void TearDown() override {
        m().set_host(nullptr);
        MachineTest::TearDown();
    }
};

TEST_F(MachinePacing, IdleWakesRightAfterTheHostsInput) {
    OneKeyHost host(m(), 5 * kMillisecond, kMillisecond);
    m().set_host(&host);
    idle();  // the next event of the machine is the first retrace
    EXPECT_EQ(host.handed_in_at, 5 * kMillisecond);
    ASSERT_EQ(g_key_isr_times.size(), 1u);
    EXPECT_EQ(g_key_isr_times[0], 5 * kMillisecond);
    EXPECT_LT(m().now(), 6 * kMillisecond);
    EXPECT_LT(m().now(), kFirstRetrace);
}

TEST_F(MachinePacing, ARetracePollWakesForTheHostsInput) {
    OneKeyHost host(m(), 2 * kMillisecond, kMillisecond);
    m().set_host(&host);
    while (!(inportb(0x3DA) & 0x08) && g_key_isr_times.empty()) {
    }
    ASSERT_EQ(g_key_isr_times.size(), 1u);
    EXPECT_EQ(g_key_isr_times[0], 2 * kMillisecond);
    EXPECT_LT(m().now(), 3 * kMillisecond);
}

TEST_F(MachinePacing, ASpendKeepsItsLengthWithInputInTheMiddle) {
    OneKeyHost host(m(), 3 * kMillisecond, kMillisecond);
    m().set_host(&host);
    m().spend(10 * kMillisecond);
    ASSERT_EQ(g_key_isr_times.size(), 1u);
    EXPECT_EQ(g_key_isr_times[0], 3 * kMillisecond);
    // Ten milliseconds, and the handler's own two port accesses, as for any interrupt.
    EXPECT_EQ(m().now(), 10 * kMillisecond + 2 * Machine::kPortCost);
}

TEST_F(MachinePacing, InputAtTheTimeOfAnEventIsHandedInBeforeTheEventRuns) {
    OneKeyHost host(m(), kFirstRetrace, kMillisecond);
    m().set_host(&host);
    idle();
    EXPECT_EQ(host.handed_in_at, kFirstRetrace);
    ASSERT_EQ(g_key_isr_times.size(), 1u);
    EXPECT_EQ(g_key_isr_times[0], kFirstRetrace);
}

TEST_F(MachinePacing, TheHostIsNotAskedAgainWithinItsAnswer) {
    // Answers reaching 50 ms past each next event: 100 port reads (100 us) and a few
    // idle jumps need only the first question.
    OneKeyHost host(m(), kNever, 50 * kMillisecond);
    m().set_host(&host);
    for (int i = 0; i < 100; ++i) inportb(0x80);
    EXPECT_EQ(host.asked, 1);
}

// A little program with the kinds of waiting the games do: timer ticks counted by a
// handler, retrace polls, idle loops on a counter, timed spends; it records when things
// happened. Run with and without a host that never brings input, it must be the same run.
int g_ticks = 0;
void tick_isr() {
    ++g_ticks;
    outportb(0x20, 0x20);
}

std::vector<Time> waiting_program() {
    std::vector<Time> when;
    g_ticks = 0;
    setvect(8, tick_isr);
    for (int round = 0; round < 6; ++round) {
        while (inportb(0x3DA) & 0x08) {
        }
        while (!(inportb(0x3DA) & 0x08)) {
        }
        when.push_back(machine().now());
        const int until = g_ticks + 1;
        while (g_ticks < until) idle();
        when.push_back(machine().now());
        machine().spend(3 * kMillisecond + round * kMicrosecond);
        sound(440 + 10 * round);
        when.push_back(machine().now());
    }
    nosound();
    return when;
}

TEST_F(MachinePacing, AHostWithoutInputLeavesTheRunAsItIs) {
    const std::vector<Time> alone = waiting_program();
    const std::string alone_log = m().log().captured();
    for (Time slice : {Time{0}, kMicrosecond, kMillisecond}) {
        SCOPED_TRACE(slice);
        boot();
        setvect(9, key_isr);
        OneKeyHost host(m(), kNever, slice);
        m().set_host(&host);
        EXPECT_EQ(waiting_program(), alone);
        EXPECT_EQ(m().log().captured(), alone_log);
        m().set_host(nullptr);
    }
}

}  // namespace
}  // namespace pc

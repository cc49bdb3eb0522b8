// The machine's processor side: interrupt delivery at platform calls, the vector table,
// the interrupt flag, the polling shortcut of the status register and the exit report.
#include "platform/machine.h"

#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/pit8253.h"
#include "support/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineTest;

int g_ticks = 0;
int g_nested_max = 0;
void counting_timer() {
    ++g_ticks;
    outportb(0x20, 0x20);
}
void forgetful_timer() {
    ++g_ticks;
}  // sends no end-of-interrupt
void nesting_timer() {
    ++g_ticks;
    g_nested_max = std::max(g_nested_max, machine().interrupt_depth());
    outportb(0x20, 0x20);
}
int g_second = 0;
void second_timer() {
    ++g_second;
    outportb(0x20, 0x20);
}
void third_timer() {
    outportb(0x20, 0x20);
}
int g_kbd = 0;
void slow_keyboard() {
    ++g_kbd;
    inportb(0x60);
    enable();  // lets the timer interrupt this handler
    for (int i = 0; i < 2000; ++i) inportb(0x80);
    outportb(0x20, 0x20);
}

class MachineInterrupts : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        g_ticks = 0;
        g_nested_max = 0;
        g_second = 0;
        g_kbd = 0;
    }
    void program_timer(std::uint16_t divisor) {
        outportb(0x43, 0x34);
        outportb(0x40, static_cast<std::uint8_t>(divisor));
        outportb(0x40, static_cast<std::uint8_t>(divisor >> 8));
    }
};

TEST_F(MachineInterrupts, HandlerRunsOncePerTickAtPlatformCalls) {
    setvect(0x08, &counting_timer);
    program_timer(1193);
    delay(100);  // 1000.15 ticks a second
    EXPECT_EQ(g_ticks, 100);
}

TEST_F(MachineInterrupts, MissingEndOfInterruptBlocksFurtherTicks) {
    setvect(0x08, &forgetful_timer);
    program_timer(1193);
    delay(50);
    EXPECT_EQ(g_ticks, 1);
    // The end-of-interrupt lets the one request latched meanwhile through, and that
    // handler blocks the line again.
    outportb(0x20, 0x20);
    delay(10);
    EXPECT_EQ(g_ticks, 2);
}

TEST_F(MachineInterrupts, DisabledInterruptsWaitUntilEnabled) {
    setvect(0x08, &counting_timer);
    program_timer(1193);
    disable();
    delay(20);
    EXPECT_EQ(g_ticks, 0);
    enable();  // the one pending request is taken at once
    EXPECT_EQ(g_ticks, 1);
}

TEST_F(MachineInterrupts, MaskedLineIsNotDelivered) {
    setvect(0x08, &counting_timer);
    program_timer(1193);
    outportb(0x21, inportb(0x21) | 0x01);
    delay(20);
    EXPECT_EQ(g_ticks, 0);
}

TEST_F(MachineInterrupts, HigherPriorityNestsInsideAnEnabledHandler) {
    setvect(0x08, &nesting_timer);
    setvect(0x09, &slow_keyboard);
    program_timer(1193);
    m().keyboard().key_down(0x1E, false);
    delay(10);
    EXPECT_EQ(g_kbd, 1);
    EXPECT_EQ(g_nested_max, 2);  // a timer tick ran inside the keyboard handler
}

TEST_F(MachineInterrupts, VectorTableHoldsFarPointersAndChainingCallsThePrevious) {
    const Isr bios_timer = getvect(0x08);
    ASSERT_NE(bios_timer, nullptr);
    const FarPtr before = m().vector_address(0x08);
    EXPECT_EQ(peek(0, 0x20), before.off);
    EXPECT_EQ(peek(0, 0x22), before.seg);
    setvect(0x08, &counting_timer);
    EXPECT_EQ(getvect(0x08), &counting_timer);
    EXPECT_FALSE(m().vector_address(0x08) == before);
    setvect(0x08, bios_timer);
    EXPECT_TRUE(m().vector_address(0x08) == before);
    EXPECT_NE(m().log().captured().find("vector 08 set"), std::string::npos);
    EXPECT_NE(m().log().captured().find("vector 08 restored"), std::string::npos);
    // Calling the BIOS handler as an interrupt advances the tick count.
    const std::uint32_t ticks = m().memory().read32(0x46C);
    disable();
    call_isr(bios_timer);
    EXPECT_EQ(m().memory().read32(0x46C), ticks + 1);
    EXPECT_FALSE(m().interrupts_enabled());
}

TEST_F(MachineInterrupts, EntriesWrittenIntoTheTableTakeEffectAtTheNextInterrupt) {
    // Programs may copy far pointers into the table themselves instead of calling setvect.
    setvect(0x08, &counting_timer);
    setvect(0x60, &second_timer);
    const FarPtr counting = m().vector_address(0x08);
    const FarPtr second = m().vector_address(0x60);
    program_timer(1193);
    delay(10);
    EXPECT_EQ(g_ticks, 10);
    poke(0, 0x20, second.off);
    poke(0, 0x22, second.seg);
    delay(10);
    EXPECT_EQ(g_ticks, 10);
    EXPECT_EQ(g_second, 10);
    poke(0, 0x20, counting.off);
    poke(0, 0x22, counting.seg);
    delay(10);
    EXPECT_EQ(g_ticks, 20);
    EXPECT_EQ(g_second, 10);
    // An entry naming the handler that is handed out next names nothing until then.
    const auto next_off = static_cast<std::uint16_t>(second.off + 4);
    disable();
    poke(0, 0x24, next_off);
    poke(0, 0x26, second.seg);
    EXPECT_EQ(getvect(0x09), nullptr);
    setvect(0x61, &third_timer);
    ASSERT_EQ(m().vector_address(0x61).off, next_off);
    EXPECT_EQ(getvect(0x09), &third_timer);
}

TEST_F(MachineInterrupts, BiosTickCountFollowsTheDefaultTimer) {
    const std::uint32_t t0 = m().memory().read32(0x46C);
    delay(10'000);
    EXPECT_EQ(m().memory().read32(0x46C) - t0, 182u);
}

TEST_F(MachineInterrupts, ExitReportNamesReplacedVectorsAndTheDivisor) {
    setvect(0x08, &counting_timer);
    program_timer(116);
    ExitReport r = m().exit_report();
    ASSERT_EQ(r.vectors_replaced.size(), 1u);
    EXPECT_EQ(r.vectors_replaced[0], 0x08);
    EXPECT_EQ(r.pit0_divisor, 116u);
    EXPECT_TRUE(r.has_errors());
}

TEST_F(MachineInterrupts, PollingTheStatusRegisterSeesEveryRetraceEdge) {
    // Waiting for the retrace to begin, then end, once per frame, for 60 frames.
    int frames = 0;
    Time last = -1;
    for (int f = 0; f < 60; ++f) {
        while (!(inportb(0x3DA) & 0x08)) {
        }
        const Time start = m().now();
        while (inportb(0x3DA) & 0x08) {
        }
        const Time length = m().now() - start;
        EXPECT_GT(length, 60 * kMicrosecond);
        EXPECT_LT(length, 66 * kMicrosecond);
        if (last >= 0) {
            EXPECT_NEAR(static_cast<double>(start - last), 16'683'217'500.0, 2'000'000.0);
        }
        last = start;
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

TEST_F(MachineInterrupts, TimerTicksStillArriveWhilePollingTheStatusRegister) {
    setvect(0x08, &counting_timer);
    program_timer(1193);
    for (int f = 0; f < 6; ++f) {
        while (!(inportb(0x3DA) & 0x08)) {
        }
        while (inportb(0x3DA) & 0x08) {
        }
    }
    // Six frames of 16.68 ms: 100 ticks of 1 ms, give or take the phase.
    EXPECT_NEAR(g_ticks, 100, 17);
}

// A loop that waits for the retrace to end and does something in its body runs the body
// while the retrace lasts, and again after every interrupt during it.
TEST_F(MachineInterrupts, PollingLoopBodyRunsDuringTheRetrace) {
    while (!(inportb(0x3DA) & 0x08)) {
    }
    int passes = 0;
    Time last_pass = 0;
    while (inportb(0x3DA) & 0x08) {
        ++passes;
        last_pass = m().now();
    }
    EXPECT_GE(passes, 1);
    // The body's last pass sees the retrace still on, the read after it sees it over.
    EXPECT_LT(m().now() - last_pass, 64 * kMicrosecond);
}

TEST_F(MachineInterrupts, PollingLoopBodyRunsAfterEachInterrupt) {
    setvect(0x08, &counting_timer);
    program_timer(116);  // ticks 97 us apart, so some fall inside a 64 us retrace
    int ticks_seen_in_body = 0;
    for (int f = 0; f < 30; ++f) {
        while (!(inportb(0x3DA) & 0x08)) {
        }
        bool first = true;
        while (inportb(0x3DA) & 0x08) {
            if (first) {
                g_ticks = 0;  // the body zeroes a counter, as frame measurements do
                first = false;
            } else if (g_ticks > 0) {
                ++ticks_seen_in_body;
                g_ticks = 0;
            }
        }
    }
    // In about two frames of three a tick falls inside the retrace: the body saw it.
    EXPECT_GE(ticks_seen_in_body, 10);
}

TEST_F(MachineInterrupts, PowerOffAtTheTimeLimit) {
    m().set_power_off_time(5 * kMillisecond);
    EXPECT_THROW(
        {
            for (;;) idle();
        },
        PowerOff);
    EXPECT_EQ(m().now(), 5 * kMillisecond);
}

}  // namespace
}  // namespace pc

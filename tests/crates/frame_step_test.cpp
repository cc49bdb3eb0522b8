// The frame step: the frame measured in timer ticks (a disturbed measurement repeated),
// the upper sprites drawn in the last quarter of the frame and the people right after the
// retrace, one step a frame and never less than 100 ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/zegar.h"
#include "crates/ekran.h"
#include "ekran_fixture.h"
#include "platform/vga.h"

namespace {

using namespace crates;
using namespace crates::testing;
using pc::kMillisecond;
using pc::Time;

constexpr double kTick = 117.0 / 1193182.0 * 1e12;                      // picoseconds
constexpr double kTicksPerFrame = (1.0 / 59.94) / (117.0 / 1193182.0);  // 170.14

// The start of the last vertical retrace at or before t.
Time last_retrace(Time t) {
    const std::int64_t f = pc::Vga::frame_at(t);
    const Time start = pc::Vga::retrace_start(f);
    return start <= t ? start : pc::Vga::retrace_start(f - 1);
}
// How far t is from the nearest start of a vertical retrace.
Time from_nearest_retrace(Time t) {
    return std::min(t - last_retrace(t), pc::Vga::next_retrace_start(t) - t);
}
double frame_length() {
    return static_cast<double>(pc::Vga::retrace_start(11) - pc::Vga::retrace_start(10));
}

// A timer handler found at installation that, once, keeps the processor for `hold`
// ticks with interrupts on, long enough for the foreground to miss a retrace.
struct SlowPreviousHandler {
    int calls = 0;
    std::uint16_t hold = 0;
    Time held_from = -1, held_to = -1;
};
SlowPreviousHandler slow;

void slow_previous_handler() {
    pc::outportb(0x20, 0x20);
    if (slow.calls++ != 0 || slow.hold == 0) return;
    slow.held_from = pc::machine().now();
    pc::enable();
    const std::uint16_t until = static_cast<std::uint16_t>(licznik_przerwan + slow.hold);
    while (licznik_przerwan != until) pc::idle();
    pc::disable();
    slow.held_to = pc::machine().now();
}

class FrameStepTest : public EkranTest {
  protected:
    void SetUp() override {
        EkranTest::SetUp();
        slow = SlowPreviousHandler{};
    }
    void TearDown() override {
        przywroc_zegar();
        EkranTest::TearDown();
    }
};

TEST_F(FrameStepTest, CzasLiniiMeasuresOneFrameInTicks) {
    inicjuj_zegar();
    for (int i = 0; i < 5; ++i) {
        czas_linii();
        EXPECT_NEAR(dlugosc_cyklu_wyswietlania, kTicksPerFrame, 1.0);
    }
}

TEST_F(FrameStepTest, AMeasurementLongerThan220TicksIsRepeated) {
    // The slow handler is called at the 550th tick (53.9 ms) and holds the processor for
    // 200 ticks (19.6 ms, longer than a frame) while the frame is being counted.
    slow.hold = 200;
    m().set_vector(8, &slow_previous_handler);
    inicjuj_zegar();
    m().spend(40 * kMillisecond);
    const Time start = m().now();
    czas_linii();
    ASSERT_GT(slow.held_from, start) << "the hold fell inside the measurement";
    EXPECT_NEAR(dlugosc_cyklu_wyswietlania, kTicksPerFrame, 1.0);
    // One undisturbed measurement takes at most two frames; this one needed more.
    EXPECT_GT(static_cast<double>(m().now() - start), 2.5 * frame_length());
    EXPECT_GT(m().now(), slow.held_to);
}

TEST_F(FrameStepTest, StepsRunOneAFrameWithUpperSpritesLowAndPeopleAfterTheRetrace) {
    inicjuj_zegar();
    czas_linii();
    const double frame = frame_length();
    std::vector<Time> people_times;
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        const Time begun = m().now();
        zacznij_krok();
        wait6();
        const Time upper = m().now();
        // The first step begins where the measurement ended, at a retrace that no tick has
        // seen yet: the counter still shows the end of the frame there.
        if (step > 0) {
            const double upper_phase = static_cast<double>(upper - last_retrace(upper)) / frame;
            EXPECT_GE(upper_phase, 0.75 - kTick / frame);
            EXPECT_LT(upper_phase, 0.75 + 2 * kTick / frame);
        }
        wait5();
        // At the tick that saw the retrace, or at the one where a frame's count of ticks ran
        // out just before it.
        const Time people = m().now();
        EXPECT_LE(static_cast<double>(from_nearest_retrace(people)), kTick);
        people_times.push_back(people);
        dokoncz_krok();
        EXPECT_GE(licznik_przerwan, 100);
        EXPECT_GE(static_cast<double>(m().now() - begun), 99 * kTick);
    }
    for (std::size_t i = 1; i < people_times.size(); ++i)
        EXPECT_EQ(pc::Vga::frame_at(people_times[i]) - pc::Vga::frame_at(people_times[i - 1]), 1)
            << "step " << i;
}

TEST_F(FrameStepTest, APhaseThatRanOnPastAFrameIsTakenWithinTheFrame) {
    // No tick runs here: the phase stays where the test puts it. A counter that ran on
    // past one frame (no tick saw the retrace) is read modulo the frame length.
    dlugosc_cyklu_wyswietlania = 170;
    const struct {
        std::uint16_t faza;
        bool upper_now;   // wait6 returns at once
        bool people_now;  // wait5 returns at once
    } cases[] = {
        {0, false, true},   {128, true, false}, {169, true, false}, {170, false, true},
        {180, false, true}, {298, true, false}, {350, false, true}, {127, false, true},
    };
    bool stuck = false;
    std::uint16_t release = 0;
    EveryFrame guard(m(), [&](Time) {
        // A wait that does not return at once is let go at the next retrace.
        stuck = true;
        faza_wyswietlania = release;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faza);
        for (const bool upper : {true, false}) {
            faza_wyswietlania = c.faza;
            release = upper ? 150 : 0;
            stuck = false;
            if (upper)
                wait6();
            else
                wait5();
            EXPECT_EQ(!stuck, upper ? c.upper_now : c.people_now) << (upper ? "wait6" : "wait5");
        }
    }
}

}  // namespace

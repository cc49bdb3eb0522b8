/*
 * Checks, as a table, the decision of what the host does next with the machine: run it up to a
 * time, sleep until a time, or hand in keys at a time. Each row is a snapshot of the state and the
 * one step that plan_pace must answer with. The rows are independent, because the function gets
 * nothing but the snapshot. Read in pairs, some show consecutive steps: the machine first runs up
 * to the time of an input, and only then is the input handed in.
 */
#include "host/window/pace_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace pc::host {
namespace {

using Kind = PaceStep::Kind;

constexpr Time kMs = kMillisecond;

// The sentence in `what` is printed when its row fails, so it has to tell the row from the others
// on its own.
struct Case {
    std::string what;
    PaceState state;
    PaceStep expected;
};

TEST(PacePlan, AnswersTheMachine) {
    // Fields that a row leaves out keep the defaults of PaceState, which is how a row says "no
    // release held back" or "no retrace known yet". C++ wants named fields in the order of their
    // declaration, so reordering PaceState can stop these rows from compiling. A due release takes
    // two rows: with the present at 106 ms and the release at 103, an event at 101 gives run to
    // 103, and once the next event is 104 the answer is input at 103. With a still picture the
    // look comes 100 ms after the next retrace: 116 + 100 = 216.
    const Case cases[] = {
        {"a timer tick before the next retrace costs no wake-up: sleep to the retrace",
         {.next = 101 * kMs, .present = 100 * kMs, .next_frame = 116 * kMs},
         {Kind::sleep, 116 * kMs}},
        {"the retrace itself is the next event",
         {.next = 116 * kMs, .present = 100 * kMs, .next_frame = 116 * kMs},
         {Kind::sleep, 116 * kMs}},
        {"before the first retrace is known, sleep to the next event",
         {.next = 3 * kMs, .present = 1 * kMs},
         {Kind::sleep, 3 * kMs}},
        {"events the wall clock has passed run, up to the present",
         {.next = 99 * kMs, .present = 100 * kMs, .next_frame = 116 * kMs},
         {Kind::run, 100 * kMs}},
        {"an event right at the present runs",
         {.next = 100 * kMs, .present = 100 * kMs, .next_frame = 116 * kMs},
         {Kind::run, 100 * kMs}},
        {"keys that came: the machine first catches up with their arrival",
         {.next = 90 * kMs, .present = 100 * kMs, .input_waiting = true, .next_frame = 116 * kMs},
         {Kind::run, 100 * kMs}},
        {"keys that came, caught up: handed in at their arrival",
         {.next = 101 * kMs, .present = 100 * kMs, .input_waiting = true, .next_frame = 116 * kMs},
         {Kind::input, 100 * kMs}},
        {"a held-back release before the next retrace is slept to",
         {.next = 101 * kMs, .present = 100 * kMs, .release = 105 * kMs, .next_frame = 116 * kMs},
         {Kind::sleep, 105 * kMs}},
        {"a held-back release before the next event is slept to",
         {.next = 110 * kMs, .present = 100 * kMs, .release = 105 * kMs, .next_frame = 116 * kMs},
         {Kind::sleep, 105 * kMs}},
        {"a due release is handed in at its own time, not later",
         {.next = 104 * kMs, .present = 106 * kMs, .release = 103 * kMs, .next_frame = 116 * kMs},
         {Kind::input, 103 * kMs}},
        {"catching up stops at a release that lies beyond the next event",
         {.next = 101 * kMs, .present = 106 * kMs, .release = 103 * kMs, .next_frame = 116 * kMs},
         {Kind::run, 103 * kMs}},
        {"a release after the retrace does not delay it",
         {.next = 101 * kMs, .present = 100 * kMs, .release = 120 * kMs, .next_frame = 116 * kMs},
         {Kind::sleep, 116 * kMs}},
        {"a still picture: the retraces run in the catch-up of a look every 100 ms",
         {.next = 101 * kMs, .present = 100 * kMs, .next_frame = 116 * kMs, .still = true},
         {Kind::sleep, 216 * kMs}},
        {"a still picture: keys that came are handed in at once",
         {.next = 101 * kMs,
          .present = 100 * kMs,
          .input_waiting = true,
          .next_frame = 116 * kMs,
          .still = true},
         {Kind::input, 100 * kMs}},
        {"a still picture: a held-back release still comes at its time",
         {.next = 101 * kMs,
          .present = 100 * kMs,
          .release = 105 * kMs,
          .next_frame = 116 * kMs,
          .still = true},
         {Kind::sleep, 105 * kMs}},
        {"a still picture: the wall clock past the look, the machine catches up",
         {.next = 150 * kMs, .present = 220 * kMs, .next_frame = 116 * kMs, .still = true},
         {Kind::run, 220 * kMs}},
    };
    for (const Case& c : cases) {
        const PaceStep got = plan_pace(c.state);
        // Kind and time are checked apart and without stopping, so one run shows which half is
        // wrong in each failing row.
        EXPECT_EQ(got.kind, c.expected.kind) << c.what;
        EXPECT_EQ(got.at, c.expected.at) << c.what;
    }
}

}  // namespace
}  // namespace pc::host

#include "host/window/pacer.h"

#include <gtest/gtest.h>

namespace pc::host {
namespace {

using namespace std::chrono_literals;
using Clock = Pacer::Clock;

constexpr Time kFrame = 16'683'333'333;  // about 1 / 59.94 s

TEST(Pacer, VirtualTimeFollowsTheWallClockFromTheFirstFrame) {
    Pacer p;
    const Clock::time_point t0{10s};
    EXPECT_EQ(p.deadline(5 * kSecond, t0), t0);  // starts the clock, no sleep
    // Two frames later the host must wait until two frames of wall time have passed.
    EXPECT_EQ(p.deadline(5 * kSecond + 2 * kFrame, t0 + 1ms), t0 + 33366666ns);
    // A host that is late (but not far behind) gets a deadline in the past: no sleep,
    // and the lost time is made up on the following frames.
    EXPECT_EQ(p.deadline(5 * kSecond + 3 * kFrame, t0 + 100ms), t0 + 50049999ns);
    EXPECT_EQ(p.resyncs(), 0);
}

TEST(Pacer, FarBehindStartsAgainFromNowInsteadOfRacing) {
    Pacer p;
    const Clock::time_point t0{1s};
    p.deadline(0, t0);
    // 400 ms of wall time for one frame: more than 250 ms behind.
    const Clock::time_point late = t0 + 400ms;
    EXPECT_EQ(p.deadline(kFrame, late), late);
    EXPECT_EQ(p.resyncs(), 1);
    // From there on the next frame is due one frame after the late one.
    EXPECT_EQ(p.deadline(2 * kFrame, late + 1ms), late + 16683333ns);
    // Just within the limit is no resync.
    EXPECT_EQ(p.deadline(3 * kFrame, late + 16683333ns * 2 + 250ms), late + 16683333ns * 2);
    EXPECT_EQ(p.resyncs(), 1);
}

TEST(Pacer, AudioQueueAboveTargetLengthensTheSleepBelowShortensIt) {
    Pacer full, empty, right;
    const Clock::time_point t0{1s};
    for (Pacer* p : {&full, &empty, &right}) p->deadline(0, t0);
    full.audio_queued(Pacer::kAudioTargetMs + 10);
    empty.audio_queued(Pacer::kAudioTargetMs - 10);
    right.audio_queued(Pacer::kAudioTargetMs);
    const Clock::time_point base = right.deadline(kFrame, t0);
    EXPECT_EQ(base, t0 + 16683333ns);
    EXPECT_GT(full.deadline(kFrame, t0), base);
    EXPECT_LT(empty.deadline(kFrame, t0), base);
}

TEST(Pacer, AudioCorrectionIsBoundedPerFrame) {
    Pacer p, q;
    const Clock::time_point t0{1s};
    p.deadline(0, t0);
    q.deadline(0, t0);
    p.audio_queued(10'000);  // a queue far too long
    q.audio_queued(0);       // an empty queue: later frames come sooner, by at most the bound
    EXPECT_EQ(p.deadline(kFrame, t0), t0 + 16683333ns + Pacer::kMaxStep);
    EXPECT_GE(q.deadline(kFrame, t0), t0 + 16683333ns - Pacer::kMaxStep);
    EXPECT_LT(q.deadline(kFrame, t0), t0 + 16683333ns);
}

}  // namespace
}  // namespace pc::host

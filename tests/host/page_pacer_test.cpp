#include "host/web/page_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc::host {
namespace {

constexpr Time kFrame = 16'683'333'333;        // the emulated display's frame, about 1 / 59.94 s
constexpr double kBrowserFrame = 1000.0 / 60;  // the browser's frames

TEST(PagePacer, VirtualTimeFollowsThePageClockFromTheFirstFrame) {
    PagePacer p;
    EXPECT_TRUE(p.may_run(3 * kSecond, 500.0));  // starts the clock
    EXPECT_DOUBLE_EQ(p.due(3 * kSecond + kFrame), 500.0 + 16.683333333);
    // The next emulated frame is due 16.7 ms later: not yet at 500 ms or a little after,
    // but within the lead of the browser's next frame.
    EXPECT_FALSE(p.may_run(3 * kSecond + kFrame, 500.0));
    EXPECT_FALSE(p.may_run(3 * kSecond + kFrame, 508.6));
    EXPECT_TRUE(p.may_run(3 * kSecond + kFrame, 508.7));
    // Late (but not far behind): it runs at once and catches up.
    EXPECT_TRUE(p.may_run(3 * kSecond + 2 * kFrame, 700.0));
    EXPECT_EQ(p.resyncs(), 0);
}

// Emulated frames at 59.94 a second against browser frames at 60, whose time stamps come
// a little early or late: one emulated frame in almost every browser frame, never two in
// one, and now and then a browser frame without one; no time lost or gained.
TEST(PagePacer, OneEmulatedFrameForEachBrowserFrame) {
    PagePacer p;
    Time now = 0;
    std::vector<int> per_frame;
    for (int f = 0; f < 1200; ++f) {
        const double jitter = (f % 3 - 1) * 1.0;
        const double page_ms = 1000.0 + f * kBrowserFrame + jitter;
        int ran = 0;
        while (p.may_run(now, page_ms)) {
            now += kFrame;
            ++ran;
        }
        per_frame.push_back(ran);
    }
    int none = 0;
    for (std::size_t i = 1; i < per_frame.size(); ++i) {
        EXPECT_LE(per_frame[i], 1) << "browser frame " << i;
        none += per_frame[i] == 0;
    }
    EXPECT_LE(none, 2);  // 20 s: 1200 browser frames, 1198.8 emulated ones
    // Every frame due by the last browser frame ran, and none after it.
    const double last_page_ms = 1000.0 + 1199 * kBrowserFrame + (1199 % 3 - 1) * 1.0;
    EXPECT_EQ(now / kFrame,
              static_cast<Time>((last_page_ms + PagePacer::kLeadMs - 1000.0) / 16.683333333) + 1);
    EXPECT_EQ(p.resyncs(), 0);
}

// A browser that manages only 30 frames a second gets two emulated frames in each: the
// picture is choppier, but the game keeps its speed.
TEST(PagePacer, ASlowBrowserGetsTwoFramesInEach) {
    PagePacer p;
    Time now = 0;
    for (int f = 0; f < 600; ++f) {
        const double page_ms = f * 2 * kBrowserFrame;
        int ran = 0;
        while (p.may_run(now, page_ms)) {
            now += kFrame;
            ++ran;
        }
        if (f > 0) {
            EXPECT_GE(ran, 1) << "browser frame " << f;
        }
        EXPECT_LE(ran, 3) << "browser frame " << f;
    }
    EXPECT_NEAR(static_cast<double>(now) / kMillisecond, 599 * 2 * kBrowserFrame, 17.0 + 8.0);
    EXPECT_EQ(p.resyncs(), 0);
}

// A hidden tab gets no browser frames: virtual time stands still meanwhile, and when
// frames come again it goes on from there instead of racing through what was missed.
TEST(PagePacer, AfterAStallItStartsAgainFromNow) {
    PagePacer p;
    ASSERT_TRUE(p.may_run(0, 1000.0));
    EXPECT_FALSE(p.may_run(kFrame, 1000.0));
    // Five seconds hidden.
    EXPECT_TRUE(p.may_run(kFrame, 6000.0));
    EXPECT_EQ(p.resyncs(), 1);
    EXPECT_FALSE(p.may_run(2 * kFrame, 6000.0));  // the next frame is due a frame later
    EXPECT_DOUBLE_EQ(p.due(2 * kFrame), 6000.0 + 16.683333333);
    // 250 ms behind is still caught up (no resync).
    EXPECT_TRUE(p.may_run(2 * kFrame, 6016.683333333 + PagePacer::kMaxLagMs));
    EXPECT_EQ(p.resyncs(), 1);
}

TEST(PagePacer, TheSoundQueueSteersThePaceWithinABound) {
    PagePacer full, empty, right, far;
    for (PagePacer* p : {&full, &empty, &right, &far}) p->may_run(0, 0.0);
    full.audio_queued(PagePacer::kAudioTargetMs + 10);
    empty.audio_queued(PagePacer::kAudioTargetMs - 10);
    right.audio_queued(PagePacer::kAudioTargetMs);
    far.audio_queued(10'000);
    // A page whose output needs more queued steers to that instead.
    PagePacer wants_more;
    wants_more.may_run(0, 0.0);
    wants_more.audio_queued(PagePacer::kAudioTargetMs + 10, PagePacer::kAudioTargetMs + 30);
    EXPECT_DOUBLE_EQ(right.due(kFrame), 16.683333333);
    EXPECT_GT(full.due(kFrame), right.due(kFrame));   // too much queued: slower
    EXPECT_LT(empty.due(kFrame), right.due(kFrame));  // too little: faster
    EXPECT_DOUBLE_EQ(far.due(kFrame), 16.683333333 + PagePacer::kMaxStepMs);
    EXPECT_LT(wants_more.due(kFrame), right.due(kFrame));
}

TEST(PagePacer, SoundBeforeTheFirstFrameChangesNothing) {
    PagePacer p;
    p.audio_queued(500);
    ASSERT_TRUE(p.may_run(0, 100.0));
    EXPECT_DOUBLE_EQ(p.due(kFrame), 116.683333333);
}

}  // namespace
}  // namespace pc::host

#include "platform/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

struct Recorder {
    std::vector<std::pair<int, Time>> runs;
};

template <int Id>
void record(void* ctx, Time when) {
    static_cast<Recorder*>(ctx)->runs.emplace_back(Id, when);
}

TEST(Scheduler, RunsEventsInTimeOrderThenBySlot) {
    Scheduler s;
    Recorder r;
    const int a = s.add_slot(&record<0>, &r);
    const int b = s.add_slot(&record<1>, &r);
    const int c = s.add_slot(&record<2>, &r);
    s.schedule(c, 5);
    s.schedule(b, 10);
    s.schedule(a, 10);
    while (s.run_next(100)) {
    }
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[0], std::make_pair(2, Time{5}));
    EXPECT_EQ(r.runs[1], std::make_pair(0, Time{10}));
    EXPECT_EQ(r.runs[2], std::make_pair(1, Time{10}));
    EXPECT_EQ(s.now(), 10);
}

TEST(Scheduler, LimitStopsBeforeLaterEventsAndPastTimesRunNow) {
    Scheduler s;
    Recorder r;
    const int a = s.add_slot(&record<0>, &r);
    s.schedule(a, 50);
    EXPECT_FALSE(s.run_next(49));
    s.set_now(60);
    s.schedule(a, 10);  // in the past: due at once
    EXPECT_EQ(s.when(a), 60);
    EXPECT_TRUE(s.run_next(60));
    EXPECT_FALSE(s.pending(a));
}

TEST(Scheduler, CancelAndReschedule) {
    Scheduler s;
    Recorder r;
    const int a = s.add_slot(&record<0>, &r);
    s.schedule(a, 5);
    s.cancel(a);
    EXPECT_EQ(s.next_event(), kNever);
    s.schedule(a, 7);
    s.schedule(a, 3);  // moves, does not add
    while (s.run_next(100)) {
    }
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_EQ(r.runs[0].second, 3);
}

TEST(Scheduler, EarliestEventStaysRightThroughAnyMixOfMovesAndCancels) {
    // Events pile up on few times so that ties are common; every event that runs must be
    // the earliest pending one, the lowest slot among equals, as a plain scan finds it.
    // Two of every three sources are periodic, as timers are: when one runs it schedules
    // its next event from inside the callback, 10 or 20 later.
    constexpr int kSlots = 12;
    Scheduler s;
    std::vector<int> ran;
    std::vector<Time> expected(kSlots, kNever);
    struct Source {
        Scheduler* scheduler;
        std::vector<int>* ran;
        std::vector<Time>* expected;
        int id;
        Time period;
    };
    std::vector<Source> sources;
    for (int i = 0; i < kSlots; ++i)
        sources.push_back(Source{&s, &ran, &expected, i, static_cast<Time>(i % 3) * 10});
    for (Source& src : sources) {
        s.add_slot(
            [](void* ctx, Time when) {
                auto* me = static_cast<Source*>(ctx);
                me->ran->push_back(me->id);
                (*me->expected)[me->id] = kNever;
                if (me->period > 0) {
                    me->scheduler->schedule(me->id, when + me->period);
                    (*me->expected)[me->id] = when + me->period;
                }
            },
            &src);
    }
    std::uint32_t x = 99;
    auto next = [&x](std::uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        const int slot = static_cast<int>(next(kSlots));
        const std::uint32_t op = next(10);
        if (op < 6) {
            const Time t = s.now() + static_cast<Time>(next(6)) * 10;
            s.schedule(slot, t);
            expected[slot] = t;
        } else if (op < 7) {
            s.cancel(slot);
            expected[slot] = kNever;
        } else {
            int want = -1;
            for (int k = 0; k < kSlots; ++k)
                if (expected[k] != kNever && (want < 0 || expected[k] < expected[want])) want = k;
            ASSERT_EQ(s.next_event(), want < 0 ? kNever : expected[want]) << step;
            const Time limit = s.now() + 20;
            const bool due = want >= 0 && expected[want] <= limit;
            const Time was = want >= 0 ? expected[want] : kNever;
            ASSERT_EQ(s.run_next(limit), due) << step;
            if (due) {
                ASSERT_EQ(ran.back(), want) << step;
                EXPECT_EQ(s.now(), was);
            }
        }
        for (int k = 0; k < kSlots; ++k) ASSERT_EQ(s.pending(k), expected[k] != kNever) << step;
    }
}

TEST(Time, CycleConversionsDoNotDrift) {
    // One million timer periods of divisor 116 land on the exact picosecond.
    const Time t = cycles_to_time(116LL * 1'000'000, kPitHz);
    const Time exact_floor =
        static_cast<Time>(static_cast<__int128>(116'000'000) * kSecond / kPitHz);
    EXPECT_GE(t, exact_floor);
    EXPECT_LE(t, exact_floor + 1);
    // At the time of cycle n, exactly n cycles have elapsed, not n - 1.
    for (std::int64_t n : {1LL, 7LL, 116LL, 123456789LL}) {
        EXPECT_EQ(time_to_cycles(cycles_to_time(n, kPitHz), kPitHz), n);
        EXPECT_EQ(time_to_cycles(cycles_to_time(n, kPitHz) - 1, kPitHz), n - 1);
    }
}

}  // namespace
}  // namespace pc

// The one event scheduler of the emulated PC. Every device that acts on its own
// (timer channels, keyboard repeat, DSP blocks, FM timers, scripted input) owns a slot;
// a slot holds at most one pending event. Events run in time order, ties by slot number,
// so a run with the same inputs is always the same run.
#pragma once

#include <array>
#include <cstdint>

#include "platform/time.h"

namespace pc {

class Scheduler {
  public:
    using Callback = void (*)(void* context, Time when);
    static constexpr int kMaxSlots = 32;

    // Registers an event source; returns its slot number.
    int add_slot(Callback callback, void* context);
    // Sets (or moves) the slot's pending event. `when` earlier than now runs at once.
    void schedule(int slot, Time when) {
        // The common case of a periodic device: its next event, scheduled as the one
        // before it runs, comes before every other.
        if (slot != next_slot_ && when >= now_ && before(when, slot, next_, next_slot_)) {
            slots_[slot].when = when;
            pending_ |= 1u << slot;
            take_first_place(slot, when);
            return;
        }
        schedule_slowly(slot, when);
    }
    void cancel(int slot);
    bool pending(int slot) const { return slots_[slot].when != kNever; }
    Time when(int slot) const { return slots_[slot].when; }

    Time now() const { return now_; }
    Time next_event() const { return next_; }

    // Runs the earliest event if it is due at or before `limit`: time moves to the
    // event's time first. Returns false when nothing was due.
    bool run_next(Time limit) {
        if (next_ > limit || next_slot_ < 0) return false;
        run_earliest();
        return true;
    }
    // Moves time forward without running events (callers run the due ones first).
    void set_now(Time t) {
        if (t > now_) now_ = t;
    }

  private:
    struct Slot {
        Callback callback = nullptr;
        void* context = nullptr;
        Time when = kNever;
    };
    // Event order: the earlier time first, the lower slot among equal times.
    static bool before(Time t, int slot, Time u, int other) {
        return t < u || (t == u && slot < other);
    }
    void schedule_slowly(int slot, Time when);
    // `slot`, pending at `t`, comes before the earliest event so far, which was ahead of
    // every other and is the runner-up now.
    void take_first_place(int slot, Time t) {
        second_ = next_;
        second_slot_ = next_slot_;
        second_known_ = true;
        next_ = t;
        next_slot_ = slot;
    }
    void remove(int slot);
    // The earliest event has gone: the runner-up, when known, takes its place.
    void promote_runner_up();
    void recompute_next();
    void run_earliest();

    std::array<Slot, kMaxSlots> slots_{};
    std::uint32_t pending_ = 0;  // bit n: slot n holds an event
    int count_ = 0;
    Time now_ = 0;
    Time next_ = kNever;  // the earliest event (next_slot_ -1: none)
    int next_slot_ = -1;
    // The runner-up, the earliest event besides next_slot_'s (-1: none), while
    // second_known_. A device that runs at the earliest event and schedules its next one
    // (a timer's period) then moves the runner-up first and takes its place without a
    // look at every slot.
    Time second_ = kNever;
    int second_slot_ = -1;
    bool second_known_ = true;
};

}  // namespace pc

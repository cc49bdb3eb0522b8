#include "platform/scheduler.h"

#include <bit>
#include <stdexcept>

namespace pc {

int Scheduler::add_slot(Callback callback, void* context) {
    if (count_ == kMaxSlots) throw std::logic_error("scheduler: out of slots");
    slots_[count_] = Slot{callback, context, kNever};
    return count_++;
}

// The earliest event and the runner-up are kept up to date as slots move: only an event
// moving behind the runner-up, or the runner-up itself moving later, leaves the runner-up
// unknown until it is needed, and then one look at every slot finds both again.
void Scheduler::schedule_slowly(int slot, Time when) {
    const Time t = when < now_ ? now_ : when;
    if (t == kNever) {
        remove(slot);
        return;
    }
    slots_[slot].when = t;
    pending_ |= 1u << slot;
    if (slot == next_slot_) {
        if (!second_known_) {
            if (t <= next_) {
                next_ = t;
            } else {
                recompute_next();
            }
        } else if (second_slot_ < 0 || before(t, slot, second_, second_slot_)) {
            next_ = t;
        } else {
            // The runner-up goes first; where this slot falls among the rest is not known.
            next_ = second_;
            next_slot_ = second_slot_;
            second_known_ = false;
        }
        return;
    }
    if (before(t, slot, next_, next_slot_)) {
        take_first_place(slot, t);
        return;
    }
    if (!second_known_) return;
    if (slot == second_slot_) {
        if (t <= second_) {
            second_ = t;
        } else {
            second_known_ = false;
        }
    } else if (second_slot_ < 0 || before(t, slot, second_, second_slot_)) {
        second_ = t;
        second_slot_ = slot;
    }
}

void Scheduler::cancel(int slot) {
    remove(slot);
}

void Scheduler::remove(int slot) {
    slots_[slot].when = kNever;
    pending_ &= ~(1u << slot);
    if (slot == next_slot_) {
        promote_runner_up();
    } else if (second_known_ && slot == second_slot_) {
        second_known_ = false;
    }
}

void Scheduler::promote_runner_up() {
    if (!second_known_) {
        recompute_next();
        return;
    }
    next_ = second_;
    next_slot_ = second_slot_;
    // With one event left or none, there is no runner-up.
    second_known_ = (pending_ & (pending_ - 1)) == 0;
    second_ = kNever;
    second_slot_ = -1;
}

void Scheduler::recompute_next() {
    next_ = kNever;
    next_slot_ = -1;
    second_ = kNever;
    second_slot_ = -1;
    second_known_ = true;
    for (std::uint32_t left = pending_; left != 0; left &= left - 1) {
        const int i = std::countr_zero(left);
        const Time t = slots_[i].when;
        if (t < next_) {
            second_ = next_;
            second_slot_ = next_slot_;
            next_ = t;
            next_slot_ = i;
        } else if (t < second_) {
            second_ = t;
            second_slot_ = i;
        }
    }
}

void Scheduler::run_earliest() {
    const int i = next_slot_;
    Slot& s = slots_[i];
    const Time when = s.when;
    s.when = kNever;
    pending_ &= ~(1u << i);
    if (when > now_) now_ = when;
    promote_runner_up();
    s.callback(s.context, when);
}

}  // namespace pc

#include "platform/scheduler.h"

#include <bit>
#include <stdexcept>

namespace pc {

int Scheduler::add_slot(Callback callback, void* context) {
    if (count_ == kMaxSlots) throw std::logic_error("scheduler: out of slots");
    slots_[count_] = Slot{callback, context, kNever};
    return count_++;
}

// The earliest event (ties to the lower slot) is kept up to date: a slot that becomes
// the earliest takes its place at once; only the earliest slot moving later or going
// away needs a look at all of them.
void Scheduler::schedule(int slot, Time when) {
    const Time t = when < now_ ? now_ : when;
    slots_[slot].when = t;
    if (t == kNever) {
        pending_ &= ~(1u << slot);
    } else {
        pending_ |= 1u << slot;
    }
    if (slot == next_slot_) {
        if (t <= next_) {
            next_ = t;
        } else {
            recompute_next();
        }
    } else if (t < next_ || (t == next_ && slot < next_slot_)) {
        next_ = t;
        next_slot_ = slot;
    }
}

void Scheduler::cancel(int slot) {
    slots_[slot].when = kNever;
    pending_ &= ~(1u << slot);
    if (slot == next_slot_) recompute_next();
}

void Scheduler::recompute_next() {
    next_ = kNever;
    next_slot_ = -1;
    for (std::uint32_t left = pending_; left != 0; left &= left - 1) {
        const int i = std::countr_zero(left);
        if (slots_[i].when < next_) {
            next_ = slots_[i].when;
            next_slot_ = i;
        }
    }
}

void Scheduler::run_earliest() {
    Slot& s = slots_[next_slot_];
    const Time when = s.when;
    s.when = kNever;
    pending_ &= ~(1u << next_slot_);
    if (when > now_) now_ = when;
    recompute_next();
    s.callback(s.context, when);
}

}  // namespace pc

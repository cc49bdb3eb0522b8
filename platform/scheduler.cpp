#include "platform/scheduler.h"

#include <stdexcept>

namespace pc {

int Scheduler::add_slot(Callback callback, void* context) {
    if (count_ == kMaxSlots) throw std::logic_error("scheduler: out of slots");
    slots_[count_] = Slot{callback, context, kNever};
    return count_++;
}

void Scheduler::schedule(int slot, Time when) {
    slots_[slot].when = when < now_ ? now_ : when;
    recompute_next();
}

void Scheduler::cancel(int slot) {
    slots_[slot].when = kNever;
    recompute_next();
}

void Scheduler::recompute_next() {
    next_ = kNever;
    next_slot_ = -1;
    for (int i = 0; i < count_; ++i) {
        if (slots_[i].when < next_) {
            next_ = slots_[i].when;
            next_slot_ = i;
        }
    }
}

bool Scheduler::run_next(Time limit) {
    if (next_slot_ < 0 || next_ > limit) return false;
    Slot& s = slots_[next_slot_];
    const Time when = s.when;
    s.when = kNever;
    if (when > now_) now_ = when;
    recompute_next();
    s.callback(s.context, when);
    return true;
}

}  // namespace pc

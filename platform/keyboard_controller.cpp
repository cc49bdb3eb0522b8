/*
 * Turns key events into a queue of bytes and passes them on singly through an output buffer.
 * push() and read_data() both call try_deliver(), which schedules on_deliver() once the buffer is
 * free; that fills it and raises the interrupt. A second slot drives the key repeat.
 */
#include "platform/keyboard_controller.h"

#include "platform/event_log.h"

namespace pc {

KeyboardController::KeyboardController(Scheduler& scheduler, InterruptLine& irq, EventLog& log)
    : scheduler_(scheduler), irq_(irq), log_(log) {
    // Both slots receive this pointer, so the object must stay at its address while they can fire.
    deliver_slot_ = scheduler_.add_slot(&KeyboardController::on_deliver, this);
    repeat_slot_ = scheduler_.add_slot(&KeyboardController::on_repeat, this);
}

void KeyboardController::push(std::uint8_t byte) {
    if (queue_.size() >= kQueueLimit) return;  // the keyboard's own buffer overflows
    queue_.push_back(byte);
    try_deliver();
}

void KeyboardController::send_key(std::uint8_t code, bool extended) {
    if (extended) push(0xE0);
    push(code);
}

void KeyboardController::key_down(std::uint8_t scan, bool extended) {
    // Extended keys use the upper half of down_: scan 0x1C is entry 0x1C, or 0x9C when extended.
    const int id = scan | (extended ? 0x80 : 0);
    log_.log(scheduler_.now(), "key down %s%02x", extended ? "e0" : "", scan);
    down_[id] = 1;
    send_key(scan, extended);
    repeat_scan_ = scan;
    repeat_extended_ = extended;
    scheduler_.schedule(repeat_slot_, scheduler_.now() + kTypematicDelay);
}

void KeyboardController::key_up(std::uint8_t scan, bool extended) {
    const int id = scan | (extended ? 0x80 : 0);
    if (!down_[id]) return;
    log_.log(scheduler_.now(), "key up %s%02x", extended ? "e0" : "", scan);
    down_[id] = 0;
    send_key(static_cast<std::uint8_t>(scan | 0x80), extended);
    // Releasing another key leaves the repeat running.
    if (repeat_scan_ == scan && repeat_extended_ == extended) {
        repeat_scan_ = 0;
        scheduler_.cancel(repeat_slot_);
    }
}

bool KeyboardController::held(std::uint8_t scan) const {
    return down_[scan] || down_[scan | 0x80];
}

void KeyboardController::on_repeat(void* self, Time when) {
    auto* k = static_cast<KeyboardController*>(self);
    if (k->repeat_scan_ == 0) return;
    k->send_key(k->repeat_scan_, k->repeat_extended_);
    // Counting from the due time keeps the period steady: repeats fall 500, 592 and 684 ms after
    // the press.
    k->scheduler_.schedule(k->repeat_slot_, when + kTypematicPeriod);
}

void KeyboardController::try_deliver() {
    if (full_ || queue_.empty() || scheduler_.pending(deliver_slot_)) return;
    // After a read at 10 ms the next byte is due at 11 ms; one queued at 15 ms goes out at once.
    const Time at = last_read_ + kByteGap;
    scheduler_.schedule(deliver_slot_, at > scheduler_.now() ? at : scheduler_.now());
}

void KeyboardController::on_deliver(void* self, Time) {
    auto* k = static_cast<KeyboardController*>(self);
    if (k->full_ || k->queue_.empty()) return;
    k->data_ = k->queue_.front();
    k->queue_.pop_front();
    k->full_ = true;
    // The byte is in place before the line is raised, so a handler finds it.
    k->irq_.raise(1);
}

std::uint8_t KeyboardController::read_data() {
    if (full_) {
        full_ = false;
        last_read_ = scheduler_.now();
        try_deliver();
    }
    // With no new byte waiting, the last one is returned again.
    return data_;
}

}  // namespace pc

/*
 * Logs a hash of the VGA state periodically in virtual time, from a scheduler slot that each
 * callback arms again.
 */
#include "host/core/checkpoints.h"

#include "platform/vga.h"

namespace pc::host {

Checkpoints::Checkpoints(Machine& machine, Time period) : machine_(machine), period_(period) {
    // The slot holds a plain pointer to this object, which must outlive the callbacks and not
    // move.
    slot_ = machine_.scheduler().add_slot(&Checkpoints::on_checkpoint, this);
    machine_.scheduler().schedule(slot_, period_);
}

void Checkpoints::on_checkpoint(void* self, Time when) {
    auto* c = static_cast<Checkpoints*>(self);
    c->machine_.log().log(when, "checkpoint %016llx",
                          static_cast<unsigned long long>(c->machine_.vga().state_hash()));
    c->machine_.scheduler().schedule(c->slot_, when + c->period_);
}

}  // namespace pc::host

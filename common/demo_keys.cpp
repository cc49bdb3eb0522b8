/*
 * Turns a demo player's wishes into key events on the emulated keyboard, using a record of held
 * keys to pass on only real changes.
 */
#include "common/demo_keys.h"

#include "platform/keyboard_controller.h"
#include "platform/machine.h"

namespace autoplay {

namespace {
constexpr std::uint32_t kKeyboardVectorEntry = 9 * 4;  // interrupt 9 in the vector table
}  // namespace

Hand::Hand(pc::Machine& machine)
    : machine_(&machine), bios_keyboard_vector_(machine.memory().read32(kKeyboardVectorEntry)) {}

void Hand::hold(Key key, bool down) {
    // Without this check a repeated hold would send the controller a second press, or a release of
    // a key that is up.
    if (holds(key) == down) return;
    if (down)
        machine_->keyboard().key_down(key.scan, key.grey);
    else
        machine_->keyboard().key_up(key.scan, key.grey);
    held_[index(key)] = down;
}

bool Hand::lift(Key key) {
    if (!holds(key)) return false;
    hold(key, false);
    return true;
}

bool Hand::program_reads_keys() const {
    return machine_->memory().read32(kKeyboardVectorEntry) != bios_keyboard_vector_;
}

}  // namespace autoplay

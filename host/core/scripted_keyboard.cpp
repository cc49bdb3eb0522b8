/*
 * Walks through the script with one index, `next_`, and one scheduler slot that is armed only for
 * the event at that index. Each wake-up plays what is due and arms the slot for the event after
 * it, so the events must be in time order.
 */
#include "host/core/scripted_keyboard.h"

#include "platform/keyboard_controller.h"

namespace pc::host {

ScriptedKeyboard::ScriptedKeyboard(Scheduler& scheduler, KeyboardController& keyboard,
                                   KeyScript script)
    : scheduler_(scheduler), keyboard_(keyboard), script_(std::move(script)) {
    slot_ = scheduler_.add_slot(&ScriptedKeyboard::on_event, this);
    schedule_next();
}

void ScriptedKeyboard::schedule_next() {
    // After the last event, or with an empty script, the slot stays unarmed.
    if (!finished()) scheduler_.schedule(slot_, script_.events[next_].at);
}

void ScriptedKeyboard::on_event(void* self, Time when) {
    auto* k = static_cast<ScriptedKeyboard*>(self);
    // Every event due now, in script order (a combination goes down at one instant).
    while (!k->finished() && k->script_.events[k->next_].at <= when) {
        const KeyEvent& e = k->script_.events[k->next_++];
        if (e.down)
            k->keyboard_.key_down(e.key.scan, e.key.extended);
        else
            k->keyboard_.key_up(e.key.scan, e.key.extended);
    }
    k->schedule_next();
}

}  // namespace pc::host

// Plays a key script on the emulated keyboard: its own scheduler slot wakes at the time of
// each event and presses or releases the key then, so the program sees the keys at exactly
// the virtual times the script gives, however fast the host runs.
#pragma once

#include <cstddef>

#include "host/core/key_script.h"
#include "platform/scheduler.h"

namespace pc {
class KeyboardController;
}

namespace pc::host {

class ScriptedKeyboard {
  public:
    ScriptedKeyboard(Scheduler& scheduler, KeyboardController& keyboard, KeyScript script);
    ~ScriptedKeyboard() { scheduler_.cancel(slot_); }
    ScriptedKeyboard(const ScriptedKeyboard&) = delete;
    ScriptedKeyboard& operator=(const ScriptedKeyboard&) = delete;

    bool finished() const { return next_ == script_.events.size(); }

  private:
    static void on_event(void* self, Time when);
    void schedule_next();

    Scheduler& scheduler_;
    KeyboardController& keyboard_;
    KeyScript script_;
    std::size_t next_ = 0;
    int slot_;
};

}  // namespace pc::host

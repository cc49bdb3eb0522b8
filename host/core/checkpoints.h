// Replay checkpoints: every period of virtual time, a line "checkpoint <hash>" in the event
// log, the hash covering the four video planes and the 256 DAC entries. Two runs with the
// same inputs give the same lines; the first line that differs tells when they diverged.
#pragma once

#include "platform/machine.h"

namespace pc::host {

class Checkpoints {
  public:
    Checkpoints(Machine& machine, Time period);

  private:
    static void on_checkpoint(void* self, Time when);

    Machine& machine_;
    Time period_;
    int slot_;
};

}  // namespace pc::host

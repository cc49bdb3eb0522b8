// What the run sequence (run_sequence.h) needs of a front end besides the machine's frame
// hooks.
#pragma once

#include <string>

#include "platform/machine.h"

namespace pc::host {

class FrontEnd : public HostHooks {
  public:
    // Shows an error to a person who may not see stderr (the window's message box).
    virtual void show_error(const std::string& /*title*/, const std::string& /*text*/) {}
    // Called once when the program has ended, before the machine is reported on; returns
    // what went wrong finishing the front end's files, or "".
    virtual std::string finish() { return {}; }
};

}  // namespace pc::host

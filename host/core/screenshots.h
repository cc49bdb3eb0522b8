// The screenshots of --screenshot MS:FILE: at each requested virtual time (its own
// scheduler slot) the whole displayed picture is converted afresh and written as a PNG,
// so a screenshot never depends on what the window presented before.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/core/display_frame.h"
#include "host/core/options.h"

namespace pc {
class Machine;
}

namespace pc::host {

class Screenshots {
  public:
    // Throws HostError from the machine's time when a file cannot be written.
    Screenshots(Machine& machine, DisplayFrame& display, std::vector<ScreenshotRequest> requests);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // The requests whose time was never reached.
    std::vector<ScreenshotRequest> missed() const;

  private:
    static void on_due(void* self, Time when);
    void schedule_next();

    Machine& machine_;
    DisplayFrame& display_;
    std::vector<ScreenshotRequest> requests_;  // in time order (stable for equal times)
    std::size_t next_ = 0;
    int slot_;
};

}  // namespace pc::host

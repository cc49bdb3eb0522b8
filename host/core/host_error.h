// The front end cannot go on (no display, a file that cannot be written): the run ends
// with the message and exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace pc::host {

struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace pc::host

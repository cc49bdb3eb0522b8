// A text from the command line, quoted for an error message: control bytes are written
// as \xNN escapes, so that a bad argument never sends raw control codes to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace pc::host {

// `text` in double quotes; bytes 00-1F and 7F appear as \x00-\x1F and \x7F.
std::string quoted(std::string_view text);

}  // namespace pc::host

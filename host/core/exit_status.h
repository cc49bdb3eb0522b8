// The exit statuses of a run besides the program's own (docs/host.md).
#pragma once

namespace pc::host {

inline constexpr int kExitHostError = 1;  // data files missing, no window, unwritable file
inline constexpr int kExitBadOptions = 2;
inline constexpr int kExitStrict = 3;       // --strict: the program left the machine unclean
inline constexpr int kExitInternal = 70;    // the emulated PC stopped on an internal error
inline constexpr int kExitTimeLimit = 124;  // --max-ms reached

}  // namespace pc::host

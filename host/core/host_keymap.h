// Host keys to the emulated keyboard. The host names a physical key by its USB HID usage
// (keyboard page 0x07; SDL's scancodes are these numbers), so the mapping follows the key's
// place on the keyboard, not the host's layout: a Polish keyboard's AltGr is the right Alt
// (0xE0 0x38), which the BIOS treats as Alt, so AltGr+A reaches the program as Alt+A.
#pragma once

#include <optional>

#include "host/core/key_script.h"

namespace pc::host {

// The set-1 key of a USB HID keyboard usage, or nothing for keys the PC keyboard of the
// programs' time lacks or that belong to the host (the Windows keys, Pause, Print Screen).
std::optional<ScanKey> set1_key_from_usb_usage(int usage);

}  // namespace pc::host

// The page's keys to the emulated keyboard. A browser names a physical key by the `code`
// of its KeyboardEvent ("KeyA", "ArrowLeft", "AltRight"), after its place on a US keyboard
// whatever the layout, so the mapping follows the key's place as the window's does: the
// names become USB HID usages (host_keymap.h), and those become set-1 keys. A Polish
// keyboard's AltGr is "AltRight", the right Alt, which the BIOS treats as Alt.
#pragma once

#include <optional>
#include <string_view>

#include "host/core/key_script.h"

namespace pc::host {

// The USB HID usage (keyboard page 0x07) of a KeyboardEvent code, or nothing for a name
// that is not a key of a PC keyboard.
std::optional<int> usb_usage_from_dom_code(std::string_view code);

// The set-1 key of a KeyboardEvent code, or nothing (unknown names, and the keys that
// belong to the host: the Windows keys, Pause, Print Screen).
std::optional<ScanKey> set1_key_from_dom_code(std::string_view code);

}  // namespace pc::host

// The scripted keyboard of --keys: a text of whitespace-separated steps turned into a
// timeline of key events at virtual times, counted from power-on.
//
//   wait:MS      MS virtual milliseconds pass
//   KEY          the key is pressed, held 60 ms and released; the next step starts after
//                the release. KEY may be a combination such as Alt+a or Shift+Alt+s:
//                the modifiers go down in order before the key and up in reverse after it
//   down:KEY     the key (or combination) goes down; no time passes
//   up:KEY       the key (or combination) comes up; no time passes
//
// Key names: Enter, Esc, Space, Tab, Backspace, CapsLock, Left, Right, Up, Down (the grey
// arrows), F1-F12, Shift, Ctrl, Alt, a character a-z or 0-9. Names of more than one
// character are case-insensitive; a single letter is lower case (Shift+a for a capital).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time.h"

namespace pc::host {

// A physical key as the keyboard sends it: its set-1 make code, and whether 0xE0 goes first.
struct ScanKey {
    std::uint8_t scan = 0;
    bool extended = false;
    bool operator==(const ScanKey&) const = default;
};

struct KeyEvent {
    Time at = 0;
    ScanKey key;
    bool down = true;
    bool operator==(const KeyEvent&) const = default;
};

struct KeyScript {
    static constexpr Time kHold = 60 * kMillisecond;
    std::vector<KeyEvent> events;  // in time order
    Time end = 0;                  // when the last step is over
};

struct KeyScriptResult {
    KeyScript script;
    std::string error;  // empty when the text parsed; otherwise names the bad step
    bool ok() const { return error.empty(); }
};

KeyScriptResult parse_key_script(std::string_view text);

// One key name of the list above.
std::optional<ScanKey> key_by_name(std::string_view name);

}  // namespace pc::host

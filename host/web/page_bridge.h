// The calls between the web front end and its page (host/web/page/page.js), the page's side being
// the object `pcHost` that the page hands to the module. Each call is small and made at
// most a few times per frame of the emulated display.
#pragma once

#include <cstdint>
#include <string>

namespace pc::host::web {

// True when the module runs in a page that gave it its `pcHost` (not under node).
bool in_page();

// The time stamp of the browser's latest frame (requestAnimationFrame), in milliseconds;
// the page learns the virtual time (milliseconds) of the emulated frame that asks.
double page_frame_time(double virtual_ms);
// Hands control back to the browser until its next frame has begun. The only call that
// returns to the browser in the middle of the program (Asyncify unwinds the stack to the
// page and rewinds it when the browser's frame comes).
void page_wait_for_frame();

// The next key event that arrived: 1 a press, 0 a release (its KeyboardEvent code in
// `code`), 2 every key must come up (the page lost the focus), 3 the power goes off (the
// page is closing), -1 nothing is waiting.
int page_next_key(std::string& code);

// Rows first_row .. first_row + rows - 1, columns first_column .. first_column + columns - 1
// of the 640x480 RGBA frame at `pixels` changed; `border` is the overscan colour (bytes R,
// G, B, A in memory).
void page_present(const std::uint32_t* pixels, int first_row, int rows, int first_column,
                  int columns, std::uint32_t border);

// The frame's sound: 16-bit mono samples at the output rate, ending at virtual time
// `end_ms` (milliseconds).
void page_sound(const std::int16_t* samples, int count, double end_ms);
// How much sound the page has queued for its output (milliseconds), or a negative number
// while no sound plays (not yet allowed by the browser, or muted).
double page_sound_queued_ms();
// The least sound the output had left lately each time it took its next block
// (milliseconds), or a negative number while it has not been measured yet.
double page_sound_spare_ms();
// How much the page wants left (milliseconds), with `spare_ms` left: what its output needs
// not to run dry, or the spare itself where it may stay as it is.
double page_sound_wanted_ms(double spare_ms);

// The program has ended with `status`; `text` says what went wrong, or is empty.
void page_ended(int status, const std::string& text);

}  // namespace pc::host::web

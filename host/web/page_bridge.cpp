/*
 * Carries the front end's calls over to JavaScript: each C++ function hands its arguments to a
 * script body that uses the page's pcHost object. Pointers cross as byte offsets into the module's
 * memory. Only in_page() copes with a missing pcHost, so it has to be asked before the other calls
 * are made.
 */
#include "host/web/page_bridge.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, pc_in_page, (), {
    return Module.pcHost ? 1 : 0;
});

EM_JS(double, pc_page_frame_time, (double virtual_ms), {
    return Module.pcHost.frameTime(virtual_ms);
});

#ifndef PC_WEB_WITHOUT_ASYNCIFY
EM_ASYNC_JS(void, pc_page_wait_for_frame, (), {
    await Module.pcHost.nextFrame();
});
#else
// A build for measuring what Asyncify costs runs only headless, where nothing waits.
EM_JS(void, pc_page_wait_for_frame, (), {
    throw new Error("this build cannot hand control back to the browser");
});
#endif

// When nothing waits, the buffer is left untouched. An event without a code gives an empty string.
EM_JS(int, pc_page_next_key, (char* code, int size), {
    const e = Module.pcHost.nextKey();
    if (!e) return -1;
    stringToUTF8(e.code || "", code, size);
    return e.kind;
});

// HEAPU8 is named afresh at each call because growing the module's memory replaces that view.
EM_JS(void, pc_page_present, (const void* pixels, int first_row, int rows, int first_column, int columns, unsigned border), {
    Module.pcHost.present(HEAPU8, pixels, first_row, rows, first_column, columns, border);
});

// HEAP16 is indexed in 16-bit units, so the byte address is halved: address 4096 is element 2048.
EM_JS(void, pc_page_sound, (const void* samples, int count, double end_ms), {
    Module.pcHost.sound(HEAP16, samples >> 1, count, end_ms);
});

EM_JS(double, pc_page_sound_queued_ms, (), {
    return Module.pcHost.soundQueuedMs();
});

EM_JS(double, pc_page_sound_spare_ms, (), {
    return Module.pcHost.soundSpareMs();
});

EM_JS(double, pc_page_sound_wanted_ms, (double spare_ms), {
    return Module.pcHost.soundWantedMs(spare_ms);
});

EM_JS(void, pc_page_ended, (int status, const char* text), {
    Module.pcHost.ended(status, UTF8ToString(text));
});
// clang-format on

namespace pc::host::web {

bool in_page() {
    return pc_in_page() != 0;
}

double page_frame_time(double virtual_ms) {
    return pc_page_frame_time(virtual_ms);
}

void page_wait_for_frame() {
    pc_page_wait_for_frame();
}

int page_next_key(std::string& code) {
    // Zeroed so that `code` comes back empty when no event was waiting. stringToUTF8 keeps within
    // the size it is given, terminator included, so at most 63 bytes of a code arrive.
    char buffer[64] = {};
    const int kind = pc_page_next_key(buffer, sizeof buffer);
    code = buffer;
    return kind;
}

void page_present(const std::uint32_t* pixels, int first_row, int rows, int first_column,
                  int columns, std::uint32_t border) {
    pc_page_present(pixels, first_row, rows, first_column, columns, border);
}

void page_sound(const std::int16_t* samples, int count, double end_ms) {
    pc_page_sound(samples, count, end_ms);
}

double page_sound_queued_ms() {
    return pc_page_sound_queued_ms();
}

double page_sound_spare_ms() {
    return pc_page_sound_spare_ms();
}

double page_sound_wanted_ms(double spare_ms) {
    return pc_page_sound_wanted_ms(spare_ms);
}

void page_ended(int status, const std::string& text) {
    pc_page_ended(status, text.c_str());
}

}  // namespace pc::host::web

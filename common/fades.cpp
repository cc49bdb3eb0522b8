// The fade to black and the fade in that frame every screen change. Each pass changes
// every component by one step, writes the whole block to the DAC in the next vertical
// retrace and waits; the fade ends after the first pass that changed nothing (that pass
// still writes and waits). hurdles and crates step by 1 and wait 10 ms; shooter steps by
// 3 (the last step clamped) and waits 5 ms.
#include <algorithm>
#include <array>
#include <cstring>

#include "common/rgb.h"
#include "platform/pc.h"

namespace {

constexpr int kMaxEntries = 256;
using Working = std::array<std::uint8_t, 3 * kMaxEntries>;

#if defined(PC_VARIANT_SHOOTER)
constexpr int kStep = 3;
constexpr unsigned kPassMilliseconds = 5;
#else
constexpr int kStep = 1;
constexpr unsigned kPassMilliseconds = 10;
#endif

// A count outside 1-256 would run past the working array.
int entries(int count) {
    return std::clamp(count, 0, kMaxEntries);
}

// One step towards 0; true when the byte changed.
bool step_down(std::uint8_t& v) {
    if (v == 0) return false;
    v = static_cast<std::uint8_t>(v > kStep ? v - kStep : 0);
    return true;
}

// One step up towards `target`; true when the byte changed.
bool step_up(std::uint8_t& v, std::uint8_t target) {
    if (v >= target) return false;
    v = static_cast<std::uint8_t>(target - v > kStep ? v + kStep : target);
    return true;
}

void fade_to_black(int first, int count, Working& work) {
    bool changed;
    do {
        changed = false;
        for (int i = 0; i < 3 * count; ++i) changed |= step_down(work[i]);
        set_RGB_registers(first, count, work.data());
        pc::delay(kPassMilliseconds);
    } while (changed);
}

}  // namespace

void screen_off(int first, int count, std::uint8_t* buffer) {
    count = entries(count);
    // The palette to come back to.
#if defined(PC_VARIANT_HURDLES)
    std::memcpy(buffer, bbufor, 3 * static_cast<std::size_t>(count));
#else
    get_RGB_registers(first, count, buffer);
#endif
    Working work{};
    std::copy_n(buffer, 3 * count, work.begin());
    fade_to_black(first, count, work);
#if defined(PC_VARIANT_SHOOTER)
    // Every screen of shooter fades in to the colours of "paleta.rgb".
    if (!paleta.is_null()) {
        const auto file = pc::far_bytes(paleta, 192);
        std::copy(file.begin(), file.end(), buffer);
    }
#endif
}

void screen_on(int first, int count, const std::uint8_t* buffer) {
    count = entries(count);
    Working work{};
    bool changed;
    do {
        changed = false;
        for (int i = 0; i < 3 * count; ++i) changed |= step_up(work[i], buffer[i]);
        set_RGB_registers(first, count, work.data());
        pc::delay(kPassMilliseconds);
    } while (changed);
}

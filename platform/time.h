// Virtual time of the emulated PC: one 64-bit count of picoseconds since power-on.
#pragma once

#include <cstdint>

namespace pc {

using Time = std::int64_t;  // picoseconds

inline constexpr Time kPicosecond = 1;
inline constexpr Time kNanosecond = 1'000;
inline constexpr Time kMicrosecond = 1'000'000;
inline constexpr Time kMillisecond = 1'000'000'000;
inline constexpr Time kSecond = 1'000'000'000'000;
inline constexpr Time kNever = INT64_MAX;

// Input clock of the 8253/8254 interval timer.
inline constexpr std::int64_t kPitHz = 1'193'182;

// Clocks up to this rate (every clock of the PC but the display's) have whole seconds
// split off first, so that every product below fits 64 bits exactly.
inline constexpr std::int64_t kSplitSecondsHz = INT64_MAX / kSecond;

// Time of the n-th cycle of a clock of `hz`: the first picosecond at which n whole cycles
// have elapsed (computed from n, so there is no drift).
constexpr Time cycles_to_time(std::int64_t n, std::int64_t hz) {
    if (n >= 0 && hz <= kSplitSecondsHz && n / hz < INT64_MAX / kSecond - 1)
        return n / hz * kSecond + ((n % hz) * kSecond + hz - 1) / hz;
    return static_cast<Time>((static_cast<__int128>(n) * kSecond + hz - 1) / hz);
}
// Number of whole cycles of a clock of `hz` that have elapsed at time t.
constexpr std::int64_t time_to_cycles(Time t, std::int64_t hz) {
    if (t >= 0 && hz <= kSplitSecondsHz) return t / kSecond * hz + (t % kSecond) * hz / kSecond;
    return static_cast<std::int64_t>((static_cast<__int128>(t) * hz) / kSecond);
}

inline constexpr double to_ms(Time t) {
    return static_cast<double>(t) / kMillisecond;
}

}  // namespace pc

// The cycle and dot clock conversions against their definitions computed with 128 bits,
// across the fast 64-bit range and beyond it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/time.h"
#include "platform/vga_timing.h"

namespace pc {
namespace {

// C++ division truncates toward zero, so a remainder between operands of unlike sign means the
// quotient is one too high: -7 / 2 truncates to -3 and is corrected to -4.
__int128 floor_div(__int128 a, __int128 b) {
    const __int128 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Counts and times near the edges where a split or a rounding could slip.
std::vector<std::int64_t> probe_values() {
    std::vector<std::int64_t> v;
    for (std::int64_t base : std::initializer_list<std::int64_t>{
             0LL, 1LL, 1007LL, 40'000'000LL, 1'193'182LL, kSecond, 3'600 * kSecond,
             INT64_MAX / kSecond, 9'000'000'000'000'000LL}) {
        for (std::int64_t d = -3; d <= 3; ++d) {
            v.push_back(base + d);
            v.push_back(-(base + d));
        }
    }
    std::uint64_t x = 12345;
    for (int i = 0; i < 2000; ++i) {
        // The unsigned product wraps modulo 2^64, so each run probes the same values. The shift of
        // 1 to 40 below clears the top bit, so the cast stays non-negative, and it spreads the
        // magnitudes from 63 bits down to 24.
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        v.push_back(static_cast<std::int64_t>(x >> (1 + i % 40)));
    }
    return v;
}

TEST(TimeArithmetic, CycleConversionsMatchTheirDefinition) {
    for (std::int64_t hz :
         std::initializer_list<std::int64_t>{60LL, 44'100LL, kPitHz, 3'579'545LL, kSplitSecondsHz,
                                             kSplitSecondsHz + 1, 25'175'000LL}) {
        for (std::int64_t n : probe_values()) {
            // A count at or past this bound would last longer than Time can hold.
            if (n >= 0 && n < INT64_MAX / kSecond * hz) {
                // Adding hz - 1 rounds up: one cycle at 60 Hz is 16666666666.67 units, expected as
                // 16666666667, so the cycle is complete at that time.
                const __int128 exact = (static_cast<__int128>(n) * kSecond + hz - 1) / hz;
                EXPECT_EQ(cycles_to_time(n, hz), static_cast<Time>(exact))
                    << "n " << n << " hz " << hz;
            }
            if (n >= 0) {
                const __int128 cycles = static_cast<__int128>(n) * hz / kSecond;
                EXPECT_EQ(time_to_cycles(n, hz), static_cast<std::int64_t>(cycles))
                    << "t " << n << " hz " << hz;
            }
        }
    }
}

TEST(TimeArithmetic, DotClockMatchesItsDefinition) {
    for (std::int64_t v : probe_values()) {
        const __int128 dot = floor_div(static_cast<__int128>(v) * VgaTiming::kDotHz, kSecond);
        EXPECT_EQ(VgaTiming::dot_at(v), static_cast<std::int64_t>(dot)) << "t " << v;
        // A dot lasts about 39722 units, so a dot number below INT64_MAX / 40'000 has a start that
        // still fits 64 bits.
        if (v > -INT64_MAX / 40'000 && v < INT64_MAX / 40'000) {
            // Negating before and after the floor gives the ceiling, for negative dots too.
            const __int128 start =
                -floor_div(-static_cast<__int128>(v) * kSecond, VgaTiming::kDotHz);
            EXPECT_EQ(VgaTiming::dot_start(v), static_cast<Time>(start)) << "n " << v;
            EXPECT_EQ(VgaTiming::dot_at(VgaTiming::dot_start(v)), v);
        }
        // The beam position agrees with the line and dot counted from the dot clock.
        const std::int64_t d = static_cast<std::int64_t>(dot);
        const VgaTiming::Position p = VgaTiming::position(v);
        const __int128 line = floor_div(d, VgaTiming::kDotsPerLine);
        EXPECT_EQ(p.dot, d - static_cast<std::int64_t>(line) * VgaTiming::kDotsPerLine);
        EXPECT_EQ(p.line,
                  static_cast<std::int64_t>(line - floor_div(line, VgaTiming::kLinesPerFrame) *
                                                       VgaTiming::kLinesPerFrame));
    }
}

}  // namespace
}  // namespace pc

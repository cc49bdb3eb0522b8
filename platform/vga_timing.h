// Display timing of the VGA's 640x480 picture (mode 0x12): a 25.175 MHz dot clock,
// 800 dot clocks per line of which the first 640 are shown, 525 lines per frame of which
// lines 0-479 are shown, the vertical retrace pulse on lines 490 and 491. That makes
// 31 468.75 lines and 59.94 frames per second; a retrace pulse lasts about 63.6 us.
//
// Line 0 of frame 0 starts at time 0. Every time is derived exactly from the count of dot
// clocks, so frame n starts exactly where n frames of lines put it and nothing drifts
// however long the machine runs. 1 007 dot clocks take exactly 40 us: whole periods of
// 40 us are split off first, so 64 bits hold every product. Within a line the active dots
// come first, the horizontal blanking (border, sync, porches) takes the other 160 dots.
//
// Text mode 3 is given the same frame for simplicity (a real card scans 400 lines at
// 70 Hz there); the programs never time anything in text mode.
#pragma once

#include <cstdint>
#include <numeric>

#include "platform/time.h"

namespace pc {

struct VgaTiming {
    static constexpr std::int64_t kDotHz = 25'175'000;
    static constexpr std::int64_t kDotsPerLine = 800;
    static constexpr std::int64_t kActiveDots = 640;
    static constexpr std::int64_t kLinesPerFrame = 525;
    static constexpr std::int64_t kActiveLines = 480;
    static constexpr std::int64_t kRetraceFirstLine = 490;
    static constexpr std::int64_t kRetraceLines = 2;

    // Dot clock n (counted from power-on) is sent from dot_start(n) on: the first
    // picosecond not before n / kDotHz seconds.
    static constexpr Time dot_start(std::int64_t n) {
        if (n >= 0 && n / kPeriodDots < INT64_MAX / kPeriod - 1)
            return n / kPeriodDots * kPeriod + ceil_div(n % kPeriodDots * kPeriod, kPeriodDots);
        return static_cast<Time>(ceil_div<__int128>(static_cast<__int128>(n) * kSecond, kDotHz));
    }
    // The dot clock being sent at time t; dot_at(dot_start(n)) == n.
    static constexpr std::int64_t dot_at(Time t) {
        if (t >= 0) return t / kPeriod * kPeriodDots + t % kPeriod * kPeriodDots / kPeriod;
        return static_cast<std::int64_t>(
            floor_div<__int128>(static_cast<__int128>(t) * kDotHz, kSecond));
    }

    static constexpr Time line_start(std::int64_t line) { return dot_start(line * kDotsPerLine); }
    static constexpr std::int64_t line_at(Time t) {
        return floor_div<std::int64_t>(dot_at(t), kDotsPerLine);
    }

    static constexpr Time frame_start(std::int64_t frame) {
        return line_start(frame * kLinesPerFrame);
    }
    static constexpr std::int64_t frame_at(Time t) {
        return floor_div<std::int64_t>(line_at(t), kLinesPerFrame);
    }

    // The vertical retrace of `frame` covers [retrace_start(frame), retrace_end(frame)).
    static constexpr Time retrace_start(std::int64_t frame) {
        return line_start(frame * kLinesPerFrame + kRetraceFirstLine);
    }
    static constexpr Time retrace_end(std::int64_t frame) {
        return line_start(frame * kLinesPerFrame + kRetraceFirstLine + kRetraceLines);
    }

    // Where the beam is at time t: the line within its frame and the dot within its line.
    struct Position {
        std::int64_t line;
        std::int64_t dot;
    };
    static constexpr Position position(Time t) {
        // For the first 2.5 hours t·kPeriodDots fits 64 bits: the line and the dot come
        // from that one product (floor(floor(x / a) / b) == floor(x / (a·b))).
        if (t >= 0 && t < kDirectLimit) {
            const std::int64_t x = t * kPeriodDots;
            const std::int64_t line = x / (kPeriod * kDotsPerLine);
            return {line % kLinesPerFrame, (x - line * kPeriod * kDotsPerLine) / kPeriod};
        }
        const std::int64_t dot = dot_at(t);
        if (dot >= 0) return {dot / kDotsPerLine % kLinesPerFrame, dot % kDotsPerLine};
        return {floor_mod(floor_div<std::int64_t>(dot, kDotsPerLine), kLinesPerFrame),
                floor_mod(dot, kDotsPerLine)};
    }

    static constexpr bool in_vertical_retrace(Position p) {
        return p.line >= kRetraceFirstLine && p.line < kRetraceFirstLine + kRetraceLines;
    }
    static constexpr bool in_vertical_retrace(Time t) { return in_vertical_retrace(position(t)); }
    // True outside the active picture: in horizontal or vertical blanking.
    static constexpr bool in_blanking(Position p) {
        return p.dot >= kActiveDots || p.line >= kActiveLines;
    }
    static constexpr bool in_blanking(Time t) { return in_blanking(position(t)); }
    // The first retrace start at or after t (t itself when a retrace starts exactly then).
    static constexpr Time next_retrace_start(Time t) {
        const std::int64_t frame = frame_at(t);
        const Time start = retrace_start(frame);
        return start >= t ? start : retrace_start(frame + 1);
    }

  private:
    // The shortest whole number of picoseconds holding a whole number of dot clocks.
    static constexpr std::int64_t kPeriod = kSecond / std::gcd(kDotHz, kSecond);
    static constexpr std::int64_t kPeriodDots = kDotHz / std::gcd(kDotHz, kSecond);
    static constexpr Time kDirectLimit = INT64_MAX / kPeriodDots;

    template <typename T>
    static constexpr T floor_div(T a, T b) {
        const T q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }
    template <typename T>
    static constexpr T ceil_div(T a, T b) {
        return -floor_div<T>(-a, b);
    }
    static constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
        return a - floor_div<std::int64_t>(a, b) * b;
    }
};

}  // namespace pc

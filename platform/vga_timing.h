// Display timing of the VGA's 640x480 picture (mode 0x12): a 25.175 MHz dot clock,
// 800 dot clocks per line of which the first 640 are shown, 525 lines per frame of which
// lines 0-479 are shown, the vertical retrace pulse on lines 490 and 491. That makes
// 31 468.75 lines and 59.94 frames per second; a retrace pulse lasts about 63.6 us.
//
// Line 0 of frame 0 starts at time 0. Every time is derived from the count of dot clocks
// with 128-bit arithmetic, so frame n starts exactly where n frames of lines put it and
// nothing drifts however long the machine runs. Within a line the active dots come first,
// the horizontal blanking (border, sync, porches) takes the other 160 dots.
//
// Text mode 3 is given the same frame for simplicity (a real card scans 400 lines at
// 70 Hz there); the programs never time anything in text mode.
#pragma once

#include <cstdint>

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
        return static_cast<Time>(ceil_div<__int128>(static_cast<__int128>(n) * kSecond, kDotHz));
    }
    // The dot clock being sent at time t; dot_at(dot_start(n)) == n.
    static constexpr std::int64_t dot_at(Time t) {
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

    static constexpr bool in_vertical_retrace(Time t) {
        const std::int64_t line = floor_mod(line_at(t), kLinesPerFrame);
        return line >= kRetraceFirstLine && line < kRetraceFirstLine + kRetraceLines;
    }
    // True outside the active picture: in horizontal or vertical blanking.
    static constexpr bool in_blanking(Time t) {
        const std::int64_t dot = dot_at(t);
        const std::int64_t line =
            floor_mod(floor_div<std::int64_t>(dot, kDotsPerLine), kLinesPerFrame);
        return floor_mod(dot, kDotsPerLine) >= kActiveDots || line >= kActiveLines;
    }
    // The first retrace start at or after t (t itself when a retrace starts exactly then).
    static constexpr Time next_retrace_start(Time t) {
        const std::int64_t frame = frame_at(t);
        const Time start = retrace_start(frame);
        return start >= t ? start : retrace_start(frame + 1);
    }

  private:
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

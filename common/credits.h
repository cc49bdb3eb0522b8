// The credits lines written in the 8x14 font under the heading "OPRACOWALI:" (Mazovia).
#pragma once

inline constexpr const char* kCreditsLines[4] = {
    "Program:            zesp\xA2\x92 projektu",
    "Rysunki:            zesp\xA2\x92 projektu",
    "D\xA6wi\x91ki i melodie:  zesp\xA2\x92 projektu",
    "Litery:    wolne kroje pisma z Debiana",
};

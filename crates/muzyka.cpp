// The tune of crates, in F major: a call of four repeated notes rising to the fifth, a
// walk down to the second and back up, a climb to the high F and a long way home.
#include "crates/muzyka.h"

#include "common/klaw.h"
#include "platform/pc.h"

namespace crates {

// clang-format off
const std::uint16_t music_tab[kTuneWords] = {
    // the call
    4, 698,  4, 698,  4, 698,  8, 698,  4, 880,  6, 1047,  2, 1047,  4, 880,  8, 698,
    // down to the second
    4, 784,  4, 880,  4, 932,  8, 880,  4, 784,  4, 698,  4, 659,  12, 587,
    // and up from the low C
    4, 523,  4, 587,  4, 659,  4, 698,  6, 784,  2, 880,  12, 784,
    // to the high D and back
    4, 880,  4, 1047,  4, 1175,  8, 1047,  4, 932,  4, 880,  4, 784,  12, 698,
    6, 659,  2, 698,  4, 784,  8, 659,  12, 523,
    // the climb to the high F
    4, 1047,  4, 1047,  4, 1175,  4, 1319,  12, 1397,  4, 1319,  4, 1175,  12, 1047,
    4, 932,  4, 880,  4, 784,  4, 880,  6, 932,  2, 1047,  12, 880,
    // the long way home
    4, 698,  4, 784,  4, 880,  4, 932,  4, 1047,  4, 1175,  12, 1047,
    2, 880,  2, 932,  4, 880,  4, 784,  8, 698,  12, 529,
    4, 698,  4, 659,  12, 698,  12, 698,
    0,
};
// clang-format on

std::uint8_t mod = 2;
std::uint16_t m = 0;
std::uint16_t del = 0;
std::uint16_t mus_adr = 0;

void init_music() {
    mus_adr = 0;
    del = 0;
    m = 0;
}

void qsound(unsigned f) {
    if (soundkey) pc::sound(f);
}

void stop_music() {
    pc::nosound();
}

void nastepny_dzwiek() {
    ++m;
    if (m != mod) return;
    m = 0;
    if (del != 0) {
        pc::nosound();
        --del;
        return;
    }
    del = music_tab[mus_adr];
    if (del == 0) {
        mus_adr = 0;
        del = music_tab[0];
    }
    const unsigned f = music_tab[mus_adr + 1];
    mus_adr = static_cast<std::uint16_t>(mus_adr + 2);
    qsound(f);
}

}  // namespace crates

// The frame step: every animation moves once per displayed frame, drawing the upper
// sprites while the beam is in the bottom quarter of the frame and the people just after
// the retrace. The phase within the frame comes from the timer service's counters.
#include <cstdint>

#include "common/vga_ports.h"
#include "common/zegar.h"
#include "crates/ekran.h"
#include "platform/pc.h"

namespace crates {

namespace {

bool in_retrace() {
    return (pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace) != 0;
}

// Eighths of the frame the beam has gone through: 0 just after the retrace, 7 at the end
// (16-bit signed arithmetic; the remainder by the frame length keeps the phase right when
// no tick saw a retrace and the counter ran on past one frame).
int eighth_of_frame() {
    const auto length = static_cast<std::int16_t>(dlugosc_cyklu_wyswietlania);
    const auto phase = static_cast<std::int16_t>(faza_wyswietlania);
    const auto within = static_cast<std::int16_t>(phase % length);
    return static_cast<std::int16_t>(within * 8) / length;
}

// The waits ask after every timer tick whether the beam has reached an eighth; within
// one frame the phase needs no division for that: eighth_of_frame() < n exactly when
// phase·8 < n·length (the same 16-bit products).
bool before_eighth(int n) {
    const auto length = static_cast<std::int16_t>(dlugosc_cyklu_wyswietlania);
    const auto phase = static_cast<std::int16_t>(faza_wyswietlania);
    if (phase < 0 || phase >= length) return eighth_of_frame() < n;
    return static_cast<std::int16_t>(phase * 8) < n * length;
}

}  // namespace

void czas_linii() {
    do {
        while (in_retrace()) {
        }
        while (!in_retrace()) {
        }
        licznik_przerwan = 0;
        while (in_retrace()) {
        }
        while (!in_retrace()) {
        }
        dlugosc_cyklu_wyswietlania = licznik_przerwan;
    } while (dlugosc_cyklu_wyswietlania > kMaxFrameTicks);
}

// Without a measured frame (no ticks counted) there is no phase to wait for.
void wait6() {
    if (dlugosc_cyklu_wyswietlania == 0) return;
    while (before_eighth(6)) pc::idle();
}

void wait5() {
    if (dlugosc_cyklu_wyswietlania == 0) return;
    while (!before_eighth(6)) pc::idle();
}

void zacznij_krok() {
    licznik_przerwan = 0;
}

void dokoncz_krok() {
    while (licznik_przerwan < kMinStepTicks) pc::idle();
}

}  // namespace crates

// ZEGAR: the timer interrupt service of crates (one rate, chained) and the three mode
// handlers of shooter (1 kHz counting, 10 286 Hz samples to the speaker or to a port).
#pragma once

#include <cstdint>

#include "common/variant.h"
#include "platform/far_pointer.h"

#if defined(PC_VARIANT_SHOOTER) || defined(PC_VARIANT_CRATES)
// Sets the timer back to the programs' 18.52 Hz and puts the saved vector back.
void przywroc_zegar();
#endif

#if defined(PC_VARIANT_CRATES)
extern volatile std::uint16_t licznik_przerwan;
extern volatile std::uint16_t faza_wyswietlania;
extern std::uint16_t dlugosc_cyklu_wyswietlania;
void inicjuj_zegar();
#endif

#if defined(PC_VARIANT_SHOOTER)
extern volatile std::uint16_t licznik_ms;
// The sample being played by modes 1 and 2 (the sound engine reaches them through the
// three pointers set by inicjuj_zegar_tryb).
extern volatile std::uint8_t* probka_aktywna;
extern volatile pc::FarPtr* probka_adr;
extern volatile std::uint16_t* probka_koniec;
void inicjuj_zegar_tryb(int mode);
void ustaw_port_dac(std::uint16_t port);
#endif

// ZEGAR: the timer interrupt services. crates runs the timer at 10 198 Hz and chains to
// the previous handler every 550 ticks; shooter has three mode handlers (1 000 Hz
// counting, 10 286 Hz samples to the speaker or to a port) that never chain.
//
// The real-mode module also kept the program's data segment (SAVED_DS) for its handlers;
// C++ handlers reach the program's globals directly, so there is nothing to keep.
#include "common/zegar.h"

#if defined(PC_VARIANT_CRATES) || defined(PC_VARIANT_SHOOTER)

#include "common/vga_ports.h"
#include "platform/pc.h"

namespace {

constexpr int kTimerVector = 0x08;

// 8259 interrupt controller, 8253 interval timer, input status 1 of the VGA.
constexpr std::uint16_t kPicCommand = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint16_t kPitChannel0 = 0x40;
constexpr std::uint16_t kPitControl = 0x43;
constexpr std::uint8_t kChannel0Mode2LowHigh = 0x34;

// The programs' idea of the BIOS rate: 1 193 182 / 64 422 = 18.52 Hz.
constexpr std::uint16_t kRestoredDivisor = 0xFBA6;

// The timer vector found at installation.
pc::Isr SAVED_INT8 = nullptr;

void end_of_interrupt() {
    pc::outportb(kPicCommand, kEndOfInterrupt);
}

// Channel 0, mode 2, the divisor low byte first, with interrupts disabled.
void program_channel0(std::uint16_t divisor) {
    pc::disable();
    pc::outportb(kPitControl, kChannel0Mode2LowHigh);
    pc::outportb(kPitChannel0, static_cast<std::uint8_t>(divisor & 0xFF));
    pc::outportb(kPitChannel0, static_cast<std::uint8_t>(divisor >> 8));
    pc::enable();
}

}  // namespace

void przywroc_zegar() {
    program_channel0(kRestoredDivisor);
    // Before any installation there is no vector to put back.
    if (SAVED_INT8) pc::setvect(kTimerVector, SAVED_INT8);
}

// ---------------------------------------------------------------------------------------
#if defined(PC_VARIANT_CRATES)

volatile std::uint16_t licznik_przerwan = 0;
volatile std::uint16_t faza_wyswietlania = 0;
std::uint16_t dlugosc_cyklu_wyswietlania = 0;

namespace {

constexpr std::uint16_t kDivisor = 117;     // 10 198.1 Hz, a tick every 98.06 us
constexpr std::uint16_t kChainTicks = 550;  // the previous handler at 18.54 Hz

volatile std::uint16_t TICK = kChainTicks;
volatile std::uint8_t AKTYWNE = 0;

void TIM_SERV() {
    bool chained = false;
    TICK = static_cast<std::uint16_t>(TICK - 1);
    if (TICK == 0) {
        TICK = kChainTicks;
        if (AKTYWNE == 0) {
            // The previous handler sends the end-of-interrupt itself.
            AKTYWNE = 1;
            pc::call_isr(SAVED_INT8);
            AKTYWNE = 0;
            chained = true;
        }
    }
    if (!chained) end_of_interrupt();

    licznik_przerwan = static_cast<std::uint16_t>(licznik_przerwan + 1);
    faza_wyswietlania = static_cast<std::uint16_t>(faza_wyswietlania + 1);
    if (pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace) faza_wyswietlania = 0;
}

}  // namespace

void inicjuj_zegar() {
    TICK = kChainTicks;
    SAVED_INT8 = pc::getvect(kTimerVector);
    pc::setvect(kTimerVector, &TIM_SERV);
    program_channel0(kDivisor);
}

#endif  // PC_VARIANT_CRATES

// ---------------------------------------------------------------------------------------
#if defined(PC_VARIANT_SHOOTER)

volatile std::uint16_t licznik_ms = 0;
volatile std::uint8_t* probka_aktywna = nullptr;
volatile pc::FarPtr* probka_adr = nullptr;
volatile std::uint16_t* probka_koniec = nullptr;

namespace {

constexpr std::uint16_t kDivisorMs = 1193;     // mode 0: 1 000.15 Hz
constexpr std::uint16_t kDivisorSample = 116;  // modes 1 and 2: 10 286.1 Hz
constexpr std::uint16_t kSpeakerPort = 0x61;
constexpr std::uint8_t kSpeakerBits = 0x03;  // channel 2 gate and speaker data

volatile std::uint8_t PROBKA_AKTYWNA = 0;
volatile pc::FarPtr PROBKA_ADR;
volatile std::uint16_t PROBKA_KONIEC = 0;
std::uint16_t PORT_DAC = 0;

// Modes 1 and 2 count milliseconds in the unit of mode 0, whose millisecond is one tick
// of divisor 1193: every tick adds its 116 input clocks, and each 1193 of them make one
// millisecond. A frame measured in mode 0 therefore lasts as many milliseconds when it
// is counted again during play in mode 1 or 2, and no fraction is ever lost.
volatile std::uint16_t clocks_towards_ms = 0;

void count_sample_tick_ms() {
    std::uint16_t clocks = static_cast<std::uint16_t>(clocks_towards_ms + kDivisorSample);
    if (clocks >= kDivisorMs) {
        clocks = static_cast<std::uint16_t>(clocks - kDivisorMs);
        licznik_ms = static_cast<std::uint16_t>(licznik_ms + 1);
    }
    clocks_towards_ms = clocks;
}

// Takes the next byte of the sample being played; false when none is playing. Only the
// offset advances, so a sample never leaves its segment.
bool next_sample_byte(std::uint8_t& byte) {
    if (PROBKA_AKTYWNA == 0) return false;
    const pc::FarPtr at{PROBKA_ADR.seg, PROBKA_ADR.off};
    byte = pc::peekb(at);
    const std::uint16_t next = static_cast<std::uint16_t>(at.off + 1);
    PROBKA_ADR.off = next;
    if (next == PROBKA_KONIEC) PROBKA_AKTYWNA = 0;
    return true;
}

void tryb0() {
    end_of_interrupt();
    pc::enable();
    licznik_ms = static_cast<std::uint16_t>(licznik_ms + 1);
}

// The byte drives the speaker gate and data bits of port 0x61 directly.
void tryb1() {
    end_of_interrupt();
    pc::enable();
    count_sample_tick_ms();
    std::uint8_t byte;
    if (next_sample_byte(byte)) {
        const std::uint8_t port = pc::inportb(kSpeakerPort);
        pc::outportb(kSpeakerPort, static_cast<std::uint8_t>((port & ~kSpeakerBits) | byte));
    }
}

// The byte goes to the digital-to-analogue converter's port.
void tryb2() {
    end_of_interrupt();
    pc::enable();
    count_sample_tick_ms();
    std::uint8_t byte;
    if (next_sample_byte(byte)) pc::outportb(PORT_DAC, byte);
}

}  // namespace

// Mode 1 and mode 2 select their handlers; any other mode counts milliseconds (mode 0).
void inicjuj_zegar_tryb(int mode) {
    probka_aktywna = &PROBKA_AKTYWNA;
    probka_adr = &PROBKA_ADR;
    probka_koniec = &PROBKA_KONIEC;
    clocks_towards_ms = 0;
    SAVED_INT8 = pc::getvect(kTimerVector);
    if (mode == 1) {
        pc::setvect(kTimerVector, &tryb1);
        program_channel0(kDivisorSample);
    } else if (mode == 2) {
        pc::setvect(kTimerVector, &tryb2);
        program_channel0(kDivisorSample);
    } else {
        pc::setvect(kTimerVector, &tryb0);
        program_channel0(kDivisorMs);
    }
}

void ustaw_port_dac(std::uint16_t port) {
    PORT_DAC = port;
}

#endif  // PC_VARIANT_SHOOTER

#endif  // PC_VARIANT_CRATES || PC_VARIANT_SHOOTER

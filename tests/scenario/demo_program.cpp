// A tiny program for the scenario tests of the front ends: it does what the games do on
// a small scale (mode 0x12, palette fade on the retrace, write mode 3 drawing, keys read
// through the run-time library) so that a headless run can be checked pixel by pixel.
//
//   rows 100-199: colour 4 after the fade-in
//   after the first key: rows 300-349, bytes 10-29, in colour 2 for 'a', else colour 1
//   Esc ends it (text mode 3, status 0)
#include <cstdint>

#include "host/native/run_program.h"
#include "platform/pc.h"

namespace {

constexpr std::uint16_t kVideo = 0xA000;
constexpr int kFadeSteps = 16;

// The 64-colour EGA palette the VGA BIOS loads into DAC entries 0-63: bits 0-2 are
// blue, green, red at 2/3 intensity, bits 3-5 the same at 1/3.
std::uint8_t ega_component(int entry, int bit) {
    return static_cast<std::uint8_t>(((entry >> bit) & 1) * 42 + ((entry >> (bit + 3)) & 1) * 21);
}

void wait_retrace() {
    while (pc::inportb(0x3DA) & 0x08) {
    }
    while (!(pc::inportb(0x3DA) & 0x08)) {
    }
}

void set_dac_block(int step) {
    pc::outportb(0x3C8, 0);
    for (int entry = 0; entry < 64; ++entry)
        for (int bit : {2, 1, 0})  // R, G, B
            pc::outportb(0x3C9,
                         static_cast<std::uint8_t>(ega_component(entry, bit) * step / kFadeSteps));
}

// Write mode 3 with the colour in set/reset: every written bit takes the colour.
void fill(int first_row, int rows, int first_byte, int bytes, std::uint8_t colour) {
    pc::outport(0x3CE, static_cast<std::uint16_t>(colour << 8 | 0x00));  // set/reset
    pc::outport(0x3CE, 0x0305);                                          // write mode 3
    for (int y = first_row; y < first_row + rows; ++y)
        for (int x = first_byte; x < first_byte + bytes; ++x)
            pc::pokeb(kVideo, static_cast<std::uint16_t>(y * 80 + x), 0xFF);
}

int demo_main(int, char**) {
    pc::bios_set_mode(0x12);
    set_dac_block(0);
    fill(100, 100, 0, 80, 4);
    for (int step = 1; step <= kFadeSteps; ++step) {
        wait_retrace();
        set_dac_block(step);
    }
    const int key = pc::getch();
    fill(300, 50, 10, 20, key == 'a' ? 2 : 1);
    while (pc::getch() != 27) {
    }
    pc::bios_set_mode(0x03);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return pc::host::run_program(argc, argv, {"demo", &demo_main, nullptr});
}

// RGB: DAC block transfers (only inside a vertical retrace), the border colour and the
// mode set-up of hurdles. The fades are in fades.cpp.
#include "common/rgb.h"

#include "common/vga_ports.h"
#include "platform/pc.h"

using namespace vga_port;

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
std::uint8_t bufor[192] = {};
#endif

#if defined(PC_VARIANT_HURDLES)
std::uint8_t bbufor[768] = {};
#endif

#if defined(PC_VARIANT_SHOOTER)
pc::FarPtr paleta{};
#endif

namespace {

void wait_retrace_start() {
    while ((pc::inportb(kInputStatus1) & kVerticalRetrace) == 0) {
    }
}

void wait_retrace_end() {
    while ((pc::inportb(kInputStatus1) & kVerticalRetrace) != 0) {
    }
}

}  // namespace

// The port accesses themselves are the pause between the DAC's data bytes.
void get_RGB_registers(int first, int count, std::uint8_t* buffer) {
    wait_retrace_start();
    pc::outportb(kDacReadIndex, static_cast<std::uint8_t>(first));
    for (int i = 0; i < 3 * count; ++i) buffer[i] = pc::inportb(kDacData);
    wait_retrace_end();
}

void set_RGB_registers(int first, int count, const std::uint8_t* buffer) {
    wait_retrace_start();
    pc::outportb(kDacWriteIndex, static_cast<std::uint8_t>(first));
    for (int i = 0; i < 3 * count; ++i) pc::outportb(kDacData, buffer[i]);
    wait_retrace_end();
}

void set_border_color(std::uint8_t colour) {
    pc::bios_set_border(colour);
}

#if defined(PC_VARIANT_HURDLES)
void init_graph() {
    get_RGB_registers(0, 256, bbufor);
    pc::bios_set_mode(0x12);
}
#endif

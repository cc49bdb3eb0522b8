// Fuzz target "paleta_rgb": shooter's palette file. A file of 192 to 65 000 bytes becomes
// paleta, and the fades of every screen take its first 192 bytes to DAC entries 0-63
// (components above 63 included: the DAC keeps six bits); a shorter or longer file is
// reported once and leaves paleta null.
#include <cstring>

#include "common/rgb.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/pc.h"
#include "platform/vga.h"
#include "shooter/config.h"
#include "shooter/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::fuzz::write_file("paleta.rgb", {data, size});
    pc::fuzz::FreshMachine machine;
    shooter::data_dir[0] = '\0';
    paleta = pc::FarPtr{0x1234, 0x5678};

    pc::DataProblems problems;
    shooter::load_palette(problems);
    const auto lines = pc::fuzz::problem_lines(problems);
    if (size < shooter::kPaletteBytes || size > static_cast<std::size_t>(shooter::kMaxFile)) {
        FUZZ_CHECK(lines.size() == 1 && lines[0].starts_with("\"paleta.rgb\""));
        FUZZ_CHECK(paleta.is_null());
        return 0;
    }
    FUZZ_CHECK(lines.empty() && !paleta.is_null());
    FUZZ_CHECK(std::memcmp(pc::far_bytes(paleta, size).data(), data, size) == 0);

    pc::bios_set_mode(0x12);
    std::uint8_t buffer[shooter::kPaletteBytes] = {};
    screen_off(0, 64, buffer);
    FUZZ_CHECK(std::memcmp(buffer, data, sizeof buffer) == 0);
    screen_on(0, 64, buffer);
    for (int i = 0; i < 64; ++i) {
        const auto& e = machine->vga().dac_entry(i);
        FUZZ_CHECK(e.r == (data[3 * i] & 63) && e.g == (data[3 * i + 1] & 63) &&
                   e.b == (data[3 * i + 2] & 63));
    }
    return 0;
}

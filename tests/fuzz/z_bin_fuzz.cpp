// Fuzz target "z_bin": the emblem "Z.BIN" as crates reads it, once on its own and once
// through znaczek (the emblem and the 8x14 font again, then the credits block). Any file
// is accepted, whatever its size, and the far-heap buffer it is read into is released
// again.
#include <cstring>
#include <vector>

#include "common/text.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool font_written = [] {
        pc::fuzz::write_file("e14x8.fon", std::vector<std::uint8_t>(kFontmSize, 0x5A));
        return true;
    }();
    FUZZ_CHECK(font_written);
    std::memset(fontm, 0, sizeof fontm);
    pc::fuzz::write_file("Z.BIN", {data, size});
    pc::fuzz::FreshMachine machine;

    const std::uint32_t free_before = machine->heap().bytes_free();
    pc::DataProblems problems;
    wczytaj_z_bin(problems);
    FUZZ_CHECK(problems.empty());
    FUZZ_CHECK(machine->heap().bytes_free() == free_before);

    pc::bios_set_mode(0x12);
    znaczek();
    FUZZ_CHECK(machine->heap().bytes_free() == free_before);
    return 0;
}

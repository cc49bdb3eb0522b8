// Fuzz target "z_bin": the emblem "Z.BIN" as crates reads it, once on its own and once
// through znaczek (the emblem and the 8x14 font again, then the credits block). A file of
// 2 048 bytes or more is accepted, whatever it holds; a shorter one is refused with one
// problem naming the file and its size; either way the far-heap buffer it is read into is
// released again.
#include <cstring>
#include <string>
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
    const bool whole = size >= 2048;
    FUZZ_CHECK(problems.empty() == whole);
    if (!whole) {
        const auto lines = problems.lines();
        FUZZ_CHECK(lines.size() == 1);
        FUZZ_CHECK(lines[0].starts_with("\"Z.BIN\", the emblem: too short: 2 048 bytes needed"));
        FUZZ_CHECK(lines[0].find("the file has " + pc::bytes_text(static_cast<std::int64_t>(
                                                       size))) != std::string::npos);
    }
    FUZZ_CHECK(machine->heap().bytes_free() == free_before);

    pc::bios_set_mode(0x12);
    bool drawn = true;
    try {
        znaczek();
    } catch (const pc::DataFileError& e) {
        drawn = false;
        FUZZ_CHECK(e.problems.size() == 1 && e.problems[0].starts_with("\"Z.BIN\""));
    }
    FUZZ_CHECK(drawn == whole);
    FUZZ_CHECK(machine->heap().bytes_free() == free_before);
    return 0;
}

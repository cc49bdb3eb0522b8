// Fuzz target "e14x8_fon": the 8x14 font as the common loader reads it into fontm
// (hurdles' copy), then every code written with it, at the screen's corners too. The
// loader must report exactly the files shorter than 256 characters of 14 rows.
#include <cstring>
#include <span>
#include <string>

#include "common/text.h"
#include "common/write_modes.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::memset(fontm, 0, sizeof fontm);
    pc::fuzz::write_file("e14x8.fon", {data, size});
    pc::fuzz::FreshMachine machine;

    pc::DataProblems problems;
    wczytaj_fontm(problems);
    const auto lines = pc::fuzz::problem_lines(problems);
    FUZZ_CHECK(lines.size() == (size < kFontmSize ? 1u : 0u));
    if (!lines.empty()) FUZZ_CHECK(lines[0].starts_with("\"e14x8.fon\""));
    // What was read is the file's start, the rest of fontm stays clear.
    const std::size_t read = size < kFontmSize ? size : kFontmSize;
    FUZZ_CHECK(read == 0 || std::memcmp(fontm, data, read) == 0);
    for (std::size_t i = read; i < kFontmSize; ++i) FUZZ_CHECK(fontm[i] == 0);

    pc::bios_set_mode(0x12);
    tryb3(15);
    std::string text;
    for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
    napis(0, 0, text.c_str());
    napis(79, 466, "AZ");
    font(40, 200, 0);
    return 0;
}

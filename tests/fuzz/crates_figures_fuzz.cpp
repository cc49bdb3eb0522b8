// Fuzz target "crates_figures": the input as each of the four figure-set files in turn. A
// file of at least the set's figures (104 bytes each) fills exactly that much of f0tab
// from its start; a shorter one is reported once, naming the file, and f0tab is left as
// it was. Nothing past the set's figures is ever written. The set's last figure is then
// drawn into its cell of the hidden page, unshifted in the cell's fourth copy.
#include <cstring>
#include <string>

#include "common/draw.h"
#include "crates/ekran.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"
#include "platform/vga.h"

namespace {

constexpr std::uint8_t kUntouched = 0xA5;

bool figure_bit(const std::uint8_t* data, int k, int r, int px) {
    return (data[crates::kFigureBytes * k + 4 * r + px / 8] >> (7 - px % 8)) & 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int set = 0; set < static_cast<int>(crates::kFigureSets.size()); ++set) {
        const crates::FigureSet& s = crates::kFigureSets[static_cast<std::size_t>(set)];
        const auto needed = static_cast<std::size_t>(s.figures) * crates::kFigureBytes;
        pc::fuzz::write_file(s.file, {data, size});
        pc::fuzz::FreshMachine machine;
        std::memset(crates::f0tab, kUntouched, sizeof crates::f0tab);

        bool loaded = true;
        try {
            crates::pliki(set);
        } catch (const pc::DataFileError& e) {
            loaded = false;
            FUZZ_CHECK(e.problems.size() == 1);
            FUZZ_CHECK(e.problems[0].starts_with("\"" + std::string(s.file) + "\""));
        }
        FUZZ_CHECK(loaded == (size >= needed));
        for (std::size_t i = 0; i < sizeof crates::f0tab; ++i)
            FUZZ_CHECK(crates::f0tab[i] == (loaded && i < needed ? data[i] : kUntouched));
        pc::fuzz::remove_file(s.file);
        if (!loaded) continue;

        pc::bios_set_mode(0x12);
        const int k = s.figures - 1;
        crates::figurka_wirtualna(k);
        const int row = crates::kHiddenRowOffset + crates::kFigureCellRow + 26 * (k / 4);
        const int left = 160 * (k % 4) + 120 + 8;  // copy 3: the crate starts 8 pixels in
        for (int r = 0; r < crates::kFigureRows; ++r)
            for (int px = 0; px < 32; ++px) {
                const std::uint8_t c = machine->vga().pixel(left + px, row + r);
                FUZZ_CHECK(figure_bit(data, k, r, px) ? c != 0 : c == 0);
            }
    }
    return 0;
}

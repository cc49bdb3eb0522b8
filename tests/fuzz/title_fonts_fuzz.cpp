// Fuzz target "title_fonts": "font24.2kf" as shooter reads it twice, by the title
// screen's loader (shooter::load_title_files: into font_2k, with the emblem and the 8x14
// font) and by the whole-file loader (the second copy in the far heap), then every code
// drawn from the second copy (target font24_2kf draws from the first). The title loader
// must reject exactly the files the format's model rejects (font_reference.h); glyph_gry
// must give the model's records of the copy, and the writers must read nothing outside it
// (the rest of the far heap is unreadable meanwhile, under the address sanitizer).
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "common/text.h"
#include "font_reference.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "glyph_budget.h"
#include "heap_guard.h"
#include "platform/pc.h"
#include "shooter/frame.h"
#include "shooter/screens.h"

namespace {

void reset_globals() {
    std::memset(font_2k, 0, sizeof font_2k);
    std::memset(fontm, 0, sizeof fontm);
    std::memset(znaczek_bin, 0, sizeof znaczek_bin);
    font_2k_copy = {};
    font_2k_copy_size = 0;
    shooter::data_dir[0] = '\0';
}

// True when the title screen's loader stops the program.
bool title_loader_rejects() {
    try {
        pc::DataProblems problems;
        shooter::load_title_files(problems);
        problems.throw_if_any();
    } catch (const pc::DataFileError& e) {
        FUZZ_CHECK(e.problems.size() == 1);
        FUZZ_CHECK(e.problems[0].starts_with("\"font24.2kf\""));
        return true;
    }
    return false;
}

void draw_second_copy(std::span<const std::uint8_t> copy, unsigned choice) {
    pc::fuzz::check_glyph_reader(copy);
    const auto drawable = pc::fuzz::drawable_codes(copy, static_cast<std::uint8_t>(choice));
    const std::string text = pc::fuzz::drawable_text(drawable);
    if (choice & 0x100)
        pisz_2k_gry(627, 479, text.c_str(), -1, 12, 0);
    else
        pisz_2k_opcji(-20, 300, text.c_str(), 10, 0);
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        const std::uint8_t* glyph = glyph_gry(code);
        const auto want = pc::fuzz::reference_glyph(copy, code);
        FUZZ_CHECK(want ? glyph == copy.data() + want->record : glyph == nullptr);
        if (glyph != nullptr && drawable[c])
            rysuj_znak_2k(glyph, static_cast<std::uint16_t>(c * 613), 7 - (code & 7u), 13, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool others_written = [] {
        pc::fuzz::write_file("znaczek.bin", std::vector<std::uint8_t>(512, 0x3C));
        pc::fuzz::write_file("e14x8.fon", std::vector<std::uint8_t>(kFontmSize, 0x66));
        return true;
    }();
    FUZZ_CHECK(others_written);
    reset_globals();
    pc::fuzz::write_file("font24.2kf", {data, size});
    pc::fuzz::FreshMachine machine;

    FUZZ_CHECK(title_loader_rejects() ==
               !pc::fuzz::reference_accepts({data, std::min(size, kFont2kSize)}));

    std::uint16_t length = 0;
    shooter::LoadFailure why = shooter::LoadFailure::kNone;
    font_2k_copy = shooter::load_file("font24.2kf", &length, &why);
    if (size > static_cast<std::size_t>(shooter::kMaxFile)) {
        FUZZ_CHECK(font_2k_copy.is_null() && why == shooter::LoadFailure::kTooLong);
        return 0;
    }
    FUZZ_CHECK(!font_2k_copy.is_null() && length == size);
    font_2k_copy_size = length;

    pc::bios_set_mode(0x12);
    const unsigned choice = pc::fuzz::input_choice(data, size);
    const pc::fuzz::HeapGuard guard(*machine, font_2k_copy, length);
    draw_second_copy(pc::far_bytes(font_2k_copy, length), choice);
    return 0;
}

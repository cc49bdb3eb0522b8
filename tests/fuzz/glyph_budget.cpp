/*
 * Walks all 256 codes once, giving each glyph that still fits a share of one budget, and
 * separately hashes an input into a number.
 */
#include "glyph_budget.h"

#include "common/font_2k_glyph.h"

namespace pc::fuzz {

std::array<bool, 256> drawable_codes(std::span<const std::uint8_t> image, std::uint8_t start,
                                     std::size_t budget) {
    std::array<bool, 256> drawable{};
    std::size_t spent = 0;
    for (int i = 0; i < 256; ++i) {
        // The cast wraps past 255: start 250 with i = 10 gives code 4.
        const auto c = static_cast<std::uint8_t>(start + i);
        const auto g = font_2k_glyph::glyph(image, c);
        if (!g) {
            drawable[c] = true;
            continue;
        }
        const std::size_t cost = static_cast<std::size_t>(g->width) * g->height;
        // A glyph that does not fit is passed over without ending the walk: with budget 400, sizes
        // 300, 200, 100 admit the first and third.
        if (spent + cost <= budget) {
            drawable[c] = true;
            spent += cost;
        }
    }
    return drawable;
}

std::string drawable_text(const std::array<bool, 256>& drawable) {
    std::string text;
    for (int c = 1; c < 256; ++c)
        if (drawable[c]) text += static_cast<char>(c);
    return text;
}

unsigned input_choice(const std::uint8_t* data, std::size_t size) {
    // An empty input yields 0 without touching data.
    unsigned choice = static_cast<unsigned>(size) * 2654435761u;
    for (std::size_t i = 0; i < size && i < 16; ++i)
        choice = (choice ^ data[size - 1 - i]) * 16777619u;
    return choice ^ (choice >> 15);
}

}  // namespace pc::fuzz

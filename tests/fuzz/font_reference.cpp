/*
 * Locates the large font's glyphs by plain arithmetic on the image and holds other code to the
 * result. reference_glyph resolves one code; reference_accepts uses it to judge a whole font, and
 * check_glyph_reader to compare the glyph reader code by code.
 */
#include "font_reference.h"

#include "common/font_2k_glyph.h"
#include "fuzz_check.h"

namespace pc::fuzz {

std::optional<ReferenceGlyph> reference_glyph(std::span<const std::uint8_t> image,
                                              std::uint8_t code) {
    const std::size_t entry = 2u * code;
    if (entry + 2 > image.size()) return std::nullopt;
    // Table bytes 0x10, 0x02 give 512 + 16 + 512 = 1040. Each bound is tested before the bytes it
    // covers are read.
    const std::size_t record = 512u + image[entry] + 256u * image[entry + 1];
    if (record + 4 > image.size()) return std::nullopt;
    const ReferenceGlyph g{record, image[record], image[record + 1], image[record + 2],
                           image[record + 3]};
    const std::size_t layer = std::size_t{g.width} * g.height;
    // A zero width or height passes here with empty layers; only reference_accepts turns it down,
    // and only for characters the programs write.
    if (record + 4 + 2 * layer > image.size()) return std::nullopt;
    return g;
}

bool reference_accepts(std::span<const std::uint8_t> image) {
    if (image.size() < 512) return false;
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        if (!font_2k_glyph::written_by_programs(code)) continue;
        const auto g = reference_glyph(image, code);
        if (!g || g->width == 0 || g->height == 0) return false;
    }
    return true;
}

void check_glyph_reader(std::span<const std::uint8_t> image) {
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        const auto want = reference_glyph(image, code);
        const auto got = font_2k_glyph::glyph(image, code);
        FUZZ_CHECK(want.has_value() == got.has_value());
        if (!want) continue;
        FUZZ_CHECK(got->width == want->width && got->height == want->height &&
                   got->rise == want->rise && got->advance == want->advance);
        const std::size_t layer = std::size_t{want->width} * want->height;
        const std::uint8_t* first = image.data() + want->record + 4;
        // Addresses are compared, not contents, so the reader must return views into the image
        // itself.
        FUZZ_CHECK(got->layer1.data() == first && got->layer1.size() == layer);
        FUZZ_CHECK(got->layer2.data() == first + layer && got->layer2.size() == layer);
    }
}

}  // namespace pc::fuzz

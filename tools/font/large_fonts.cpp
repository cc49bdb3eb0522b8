/*
 * Goes from a face to a font file: the code list drives a loop that renders each character, cuts
 * it to its ink, adds an edge layer if the style wants one, and gives the collected glyphs to the
 * encoder. Glyphs and fallback take their layer count from the same style flag, because the
 * encoder throws on a mismatch.
 */
#include "tools/font/large_fonts.h"

#include <map>

#include "tools/font/mazovia.h"

namespace fontgen {

std::vector<std::uint8_t> large_font_codes() {
    std::vector<std::uint8_t> codes;
    for (char c = 'A'; c <= 'Z'; ++c) codes.push_back(static_cast<std::uint8_t>(c));
    for (char c = 'a'; c <= 'z'; ++c) codes.push_back(static_cast<std::uint8_t>(c));
    for (char c = '0'; c <= '9'; ++c) codes.push_back(static_cast<std::uint8_t>(c));
    for (const MazoviaLetter& letter : kPolishLetters) codes.push_back(letter.code);
    for (char c : std::string_view("!-<>:,.")) codes.push_back(static_cast<std::uint8_t>(c));
    return codes;
}

LayeredGlyph make_glyph(const RenderedGlyph& rendered, const LargeFontStyle& style) {
    const InkBox box = ink_box(rendered.pixels);
    const int margin = style.edge ? 1 : 0;
    LayeredGlyph glyph;
    // A glyph without ink still gets 1×1 blank layers, since the encoder rejects empty records; it
    // keeps the face's own advance, without the gap.
    if (box.empty()) {
        glyph.layers.assign(style.edge ? 2 : 1, Bitmap(1, 1));
        glyph.advance = rendered.advance;
        return glyph;
    }
    Bitmap letter = crop(rendered.pixels, box.x0, box.y0, box.width(), box.height(), margin);
    glyph.rise = rendered.top - box.y0 + margin;
    glyph.advance = letter.width() + style.gap;
    glyph.layers.push_back(letter);
    if (style.edge) glyph.layers.push_back(edge_ring(letter));
    return glyph;
}

std::vector<std::uint8_t> render_large_font(const FreetypeFace& face, const LargeFontStyle& style) {
    std::map<std::uint8_t, LayeredGlyph> glyphs;
    for (std::uint8_t code : large_font_codes()) {
        // The dereference holds because each listed code is printable ASCII or comes from
        // kPolishLetters, which unicode_of covers.
        const RenderedGlyph rendered =
            face.render(*unicode_of(code), Rendering::kThresholded, style.threshold);
        glyphs.emplace(code, make_glyph(rendered, style));
    }
    LayeredGlyph blank;
    blank.layers.assign(style.edge ? 2 : 1, Bitmap(1, 1));
    blank.advance = kSpaceAdvance;
    return encode_proportional_font(glyphs, blank, style.edge ? 2 : 1);
}

}  // namespace fontgen

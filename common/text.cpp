// The text routines: two-layer glyphs of the large font drawn over any background, and
// 8x14 characters of the small font. Only the pixels of the letters change: every byte is
// read (loading the latches) before the glyph's bits are written to it in write mode 3.
#include "common/text.h"

#include <functional>
#include <span>

#include "common/draw.h"
#include "common/font_2k_glyph.h"
#include "common/write_modes.h"
#include "platform/pc.h"

std::uint8_t font_2k[kFont2kSize] = {};
std::uint8_t fontm[kFontmSize] = {};

#if defined(PC_VARIANT_SHOOTER)
pc::FarPtr font_2k_copy{};
std::uint16_t font_2k_copy_size = 0;
std::uint8_t znaczek_bin[512] = {};
#endif

namespace {

using font_2k_glyph::Glyph;

constexpr int kBytesPerRow = 80;
constexpr int kSpaceAdvance = 15;
constexpr int kFontmRows = 14;

std::span<const std::uint8_t> first_copy() {
    return {font_2k, kFont2kSize};
}

#if defined(PC_VARIANT_SHOOTER)
std::span<const std::uint8_t> second_copy() {
    if (font_2k_copy.is_null()) return {};
    return pc::far_bytes(font_2k_copy, font_2k_copy_size);
}
#endif

// One layer: each glyph byte shifted right into its byte, the bits shifted out into the
// byte to its right (with shift 0 that byte gets an empty mask and keeps its pixels).
void draw_layer(std::span<const std::uint8_t> layer, int width, int height, std::uint16_t dest,
                unsigned shift) {
    std::uint16_t a = dest;
    for (int row = 0; row < height; ++row) {
        for (int i = 0; i < width; ++i) {
            const unsigned g = layer[static_cast<std::size_t>(row * width + i)];
            pc::peekb(kVisibleSegment, a);
            pc::pokeb(kVisibleSegment, a, static_cast<std::uint8_t>(g >> shift));
            ++a;
            pc::peekb(kVisibleSegment, a);
            pc::pokeb(kVisibleSegment, a, static_cast<std::uint8_t>(g << (8 - shift)));
        }
        a = static_cast<std::uint16_t>(a + kBytesPerRow - width);
    }
}

void draw_glyph(const Glyph& g, std::uint16_t dest, std::uint8_t shift, std::uint8_t colour1,
                std::uint8_t colour2) {
    const unsigned s = shift & 7u;
    tryb3(colour1);
    draw_layer(g.layer1, g.width, g.height, dest, s);
    tryb3(colour2);
    draw_layer(g.layer2, g.width, g.height, dest, s);
}

// The font image that `p` points into (empty when it is in none of them).
std::span<const std::uint8_t> image_holding(const std::uint8_t* p) {
    const auto holds = [p](std::span<const std::uint8_t> image) {
        return !image.empty() && std::greater_equal<>{}(p, image.data()) &&
               std::less<>{}(p, image.data() + image.size());
    };
    if (holds(first_copy())) return first_copy();
#if defined(PC_VARIANT_SHOOTER)
    if (holds(second_copy())) return second_copy();
#endif
    return {};
}

// pisz_2k over `image`; `after_character` runs after every character, a space included.
void write_2k(std::span<const std::uint8_t> image, int x, int y, const char* text, int spacing,
              std::uint8_t colour1, std::uint8_t colour2, void (*after_character)() = nullptr) {
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<std::uint8_t>(*p);
        if (c == ' ') {
            x += kSpaceAdvance;
        } else if (const auto g = font_2k_glyph::glyph(image, c)) {
            // 16-bit signed coordinates, as the programs compute them.
            const auto sx = static_cast<std::int16_t>(x);
            const auto dest =
                static_cast<std::uint16_t>(y * kBytesPerRow + sx / 8 - g->rise * kBytesPerRow);
            draw_glyph(*g, dest, static_cast<std::uint8_t>(sx % 8), colour1, colour2);
            x += g->advance + spacing;
        }
        if (after_character) after_character();
    }
}

std::uint16_t small_font_segment() {
#if defined(PC_VARIANT_SHOOTER)
    return kVisibleSegment;
#else
    return svscreen;
#endif
}

}  // namespace

void rysuj_znak_2k(const std::uint8_t* glyph, std::uint16_t dest, std::uint8_t shift,
                   std::uint8_t colour1, std::uint8_t colour2) {
    const auto image = image_holding(glyph);
    if (image.empty()) return;
    const auto record = image.subspan(static_cast<std::size_t>(glyph - image.data()));
    if (const auto g = font_2k_glyph::parse(record)) draw_glyph(*g, dest, shift, colour1, colour2);
}

void pisz_2k(int x, int y, const char* text, int spacing, std::uint8_t colour1,
             std::uint8_t colour2) {
    write_2k(first_copy(), x, y, text, spacing, colour1, colour2);
}

void font(int col, int row, std::uint8_t c) {
    const std::uint16_t segment = small_font_segment();
    const std::uint8_t* glyph = fontm + c * kFontmRows;
    for (int i = 0; i < kFontmRows; ++i) {
        const auto off = static_cast<std::uint16_t>((row + i) * kBytesPerRow + col);
        pc::peekb(segment, off);
        pc::pokeb(segment, off, glyph[i]);
    }
}

void napis(int col, int row, const char* text) {
    for (const char* p = text; *p != '\0'; ++p, ++col)
        font(col, row, static_cast<std::uint8_t>(*p));
}

#if defined(PC_VARIANT_SHOOTER)

// After every character: 440 Hz for 30 ms, 220 Hz for 30 ms, then 60 ms of silence.
void pisz_2k_dzwiek(int x, int y, const char* text, int spacing, std::uint8_t colour1,
                    std::uint8_t colour2) {
    write_2k(first_copy(), x, y, text, spacing, colour1, colour2, [] {
        pc::sound(440);
        pc::delay(30);
        pc::sound(220);
        pc::delay(30);
        pc::nosound();
        pc::delay(60);
    });
}

void pisz_2k_gry(int x, int y, const char* text, int spacing, std::uint8_t colour1,
                 std::uint8_t colour2) {
    write_2k(second_copy(), x, y, text, spacing, colour1, colour2);
}

void pisz_2k_opcji(int x, int y, const char* text, std::uint8_t colour1, std::uint8_t colour2) {
    pisz_2k_gry(x, y, text, 2, colour1, colour2);
}

const std::uint8_t* glyph_gry(std::uint8_t c) {
    const auto record = font_2k_glyph::record_bytes(second_copy(), c);
    if (!font_2k_glyph::parse(record)) return nullptr;
    return record.data();
}

#endif

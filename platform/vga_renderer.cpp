#include "platform/vga_renderer.h"

#include <cstring>
#include <stdexcept>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PC_VGA_RENDERER_AVX2 1
#endif

namespace pc {

namespace {

// A plane byte spread over eight nibbles: bit 7 (the leftmost pixel) goes to nibble 0,
// bit 6 to nibble 1, and so on, each to the nibble bit of the plane number. ORing the
// four planes' expansions gives the eight pixel values of a byte column, leftmost in the
// lowest nibble.
constexpr std::array<std::array<std::uint32_t, 256>, Vga::kPlanes> make_expansion() {
    std::array<std::array<std::uint32_t, 256>, Vga::kPlanes> table{};
    for (int plane = 0; plane < Vga::kPlanes; ++plane) {
        for (int b = 0; b < 256; ++b) {
            std::uint32_t v = 0;
            for (int i = 0; i < 8; ++i) {
                if (b & (0x80 >> i)) v |= 1u << (4 * i + plane);
            }
            table[plane][b] = v;
        }
    }
    return table;
}
constexpr auto kExpansion = make_expansion();

#ifdef PC_VGA_RENDERER_AVX2

bool processor_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Swaps the bits of x selected by mask with the bits `shift` places above them, in each
// 64-bit lane.
template <int shift>
__attribute__((target("avx2"))) inline __m256i swap_bits(__m256i x, __m256i mask) {
    const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi64(x, shift), x), mask);
    return _mm256_xor_si256(x, _mm256_xor_si256(t, _mm256_slli_epi64(t, shift)));
}

// One 64-bit lane holds the four plane bytes of two byte columns, a then b: as an 8x8 bit
// matrix its byte r is row r and its bit c column c. Transposed (three swaps of bit
// blocks), byte c holds bit c of every plane: the colour numbers of pixel 7 - c of a (low
// nibble) and of b (high nibble). Of the four lanes' columns a, b | c, d || e, f | g, h,
// `left` gets the colour numbers (one a byte) of pixels 0-3 of a, b, c, d in its lower
// half and of pixels 4-7 in its upper half, and `right` the same of e, f, g, h.
__attribute__((target("avx2"))) inline void colour_numbers(__m256i lanes, __m256i& left,
                                                           __m256i& right) {
    lanes = swap_bits<7>(lanes, _mm256_set1_epi64x(0x00AA00AA00AA00AALL));
    lanes = swap_bits<14>(lanes, _mm256_set1_epi64x(0x0000CCCC0000CCCCLL));
    lanes = swap_bits<28>(lanes, _mm256_set1_epi64x(0x00000000F0F0F0F0LL));
    // Per 128-bit half: pixels 0-3 of both lanes, then pixels 4-7 of both.
    const __m256i order = _mm256_setr_epi8(7, 6, 5, 4, 15, 14, 13, 12, 3, 2, 1, 0, 11, 10, 9, 8, 7,
                                           6, 5, 4, 15, 14, 13, 12, 3, 2, 1, 0, 11, 10, 9, 8);
    lanes = _mm256_shuffle_epi8(lanes, order);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_and_si256(lanes, nibble);                         // a, c
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(lanes, 4), nibble);  // b, d
    const __m256i first_halves = _mm256_unpacklo_epi32(low, high);   // pixels 0-3 of a-d
    const __m256i second_halves = _mm256_unpackhi_epi32(low, high);  // pixels 4-7 of a-d
    left = _mm256_permute2x128_si256(first_halves, second_halves, 0x20);
    right = _mm256_permute2x128_si256(first_halves, second_halves, 0x31);
}

struct Channels {
    __m256i red, green, blue;
};

__attribute__((target("avx2"))) inline void store(std::uint32_t* at, __m256i pixels) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), pixels);
}

// The colour numbers of four byte columns (as colour_numbers() leaves them) become their
// 32 finished pixels at out.
__attribute__((target("avx2"))) inline void store_pixels(const Channels& ch, __m256i numbers,
                                                         std::uint32_t* out) {
    const __m256i r = _mm256_shuffle_epi8(ch.red, numbers);
    const __m256i g = _mm256_shuffle_epi8(ch.green, numbers);
    const __m256i b = _mm256_shuffle_epi8(ch.blue, numbers);
    const __m256i a = _mm256_set1_epi8(static_cast<char>(0xFF));
    const __m256i rg_low = _mm256_unpacklo_epi8(r, g);
    const __m256i rg_high = _mm256_unpackhi_epi8(r, g);
    const __m256i ba_low = _mm256_unpacklo_epi8(b, a);
    const __m256i ba_high = _mm256_unpackhi_epi8(b, a);
    store(out, _mm256_unpacklo_epi16(rg_low, ba_low));         // the first column's pixels
    store(out + 8, _mm256_unpackhi_epi16(rg_low, ba_low));     // the second's
    store(out + 16, _mm256_unpacklo_epi16(rg_high, ba_high));  // the third's
    store(out + 24, _mm256_unpackhi_epi16(rg_high, ba_high));  // the fourth's
}

// 16 bytes of a plane: bytes 0-7 in the lower 128-bit half, 8-15 in the upper, each
// in the half's lower 64 bits.
__attribute__((target("avx2"))) inline __m256i load_plane(const std::uint8_t* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm256_permute4x64_epi64(_mm256_castsi128_si256(bytes), _MM_SHUFFLE(1, 1, 0, 0));
}

__attribute__((target("avx2"))) inline __m256i load_channel(const std::array<std::uint8_t, 16>& c) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(c.data())));
}

// A row of Vga::kBytesPerRow byte columns, 16 at a time (128 pixels).
__attribute__((target("avx2"))) void convert_row_avx2(
    const std::array<const std::uint8_t*, Vga::kPlanes>& planes,
    const std::array<std::array<std::uint8_t, 16>, 3>& channels, std::uint32_t* out) {
    static_assert(Vga::kBytesPerRow % 16 == 0);
    const Channels ch{load_channel(channels[0]), load_channel(channels[1]),
                      load_channel(channels[2])};
    for (int column = 0; column < Vga::kBytesPerRow; column += 16) {
        // Columns 0-7 in the lower half, 8-15 in the upper: each as its bytes of planes
        // 0, 1, 2, 3.
        const __m256i p01 =
            _mm256_unpacklo_epi8(load_plane(planes[0] + column), load_plane(planes[1] + column));
        const __m256i p23 =
            _mm256_unpacklo_epi8(load_plane(planes[2] + column), load_plane(planes[3] + column));
        // Lanes of two columns: 0-1, 2-3 | 8-9, 10-11 and 4-5, 6-7 | 12-13, 14-15.
        __m256i left, right;
        colour_numbers(_mm256_unpacklo_epi16(p01, p23), left, right);
        store_pixels(ch, left, out);        // columns 0-3
        store_pixels(ch, right, out + 64);  // 8-11
        colour_numbers(_mm256_unpackhi_epi16(p01, p23), left, right);
        store_pixels(ch, left, out + 32);   // 4-7
        store_pixels(ch, right, out + 96);  // 12-15
        out += 128;
    }
}

#else

bool processor_has_avx2() {
    return false;
}

#endif

}  // namespace

VgaRenderer::VgaRenderer(Conversion conversion)
    : wide_(conversion == Conversion::fastest && processor_has_avx2()) {}

void VgaRenderer::convert_row(const Vga& vga, int y, std::uint32_t* out) const {
    const std::size_t start = static_cast<std::size_t>(y) * Vga::kBytesPerRow;
    const std::uint8_t* p0 = vga.plane(0).data() + start;
    const std::uint8_t* p1 = vga.plane(1).data() + start;
    const std::uint8_t* p2 = vga.plane(2).data() + start;
    const std::uint8_t* p3 = vga.plane(3).data() + start;
#ifdef PC_VGA_RENDERER_AVX2
    if (wide_) {
        convert_row_avx2({p0, p1, p2, p3}, channels_, out);
        return;
    }
#endif
    for (int column = 0; column < Vga::kBytesPerRow; ++column) {
        const std::uint32_t nibbles = kExpansion[0][p0[column]] | kExpansion[1][p1[column]] |
                                      kExpansion[2][p2[column]] | kExpansion[3][p3[column]];
        std::memcpy(out + 0, &pairs_[nibbles & 0xFF], sizeof(PixelPair));
        std::memcpy(out + 2, &pairs_[(nibbles >> 8) & 0xFF], sizeof(PixelPair));
        std::memcpy(out + 4, &pairs_[(nibbles >> 16) & 0xFF], sizeof(PixelPair));
        std::memcpy(out + 6, &pairs_[nibbles >> 24], sizeof(PixelPair));
        out += 8;
    }
}

bool VgaRenderer::render(Vga& vga, std::span<std::uint32_t> frame) {
    if (frame.size() < kFramePixels) throw std::invalid_argument("vga renderer: frame too small");

    bool all_rows = !valid_;
    bool border_changed = !valid_;
    if (vga.palette_changed() || !valid_) {
        const std::uint32_t overscan = rgba(vga.dac_entry(vga.overscan_dac_index()));
        std::array<std::uint32_t, 16> colours{};
        for (int c = 0; c < 16; ++c) {
            if (vga.shows_planes()) {
                colours[c] =
                    rgba(vga.dac_entry(vga.display_dac_index(static_cast<std::uint8_t>(c))));
            } else {
                colours[c] = vga.text_mode() ? rgba(0, 0, 0) : overscan;
            }
        }
        if (colours != colours_ || !valid_) {
            colours_ = colours;
            for (int i = 0; i < 256; ++i)
                pairs_[i] = PixelPair{colours_[i & 0x0F], colours_[i >> 4]};
            for (int c = 0; c < 16; ++c) {
                std::uint8_t bytes[4];
                std::memcpy(bytes, &colours_[c], sizeof bytes);
                for (int channel = 0; channel < 3; ++channel)
                    channels_[channel][c] = bytes[channel];
            }
            all_rows = true;
        }
        if (overscan != overscan_) border_changed = true;
        overscan_ = overscan;
    }

    bool wrote = false;
    if (all_rows || vga.any_row_dirty()) {
        for (int y = 0; y < kHeight; ++y) {
            if (!all_rows && !vga.row_dirty(y)) continue;
            convert_row(vga, y, frame.data() + static_cast<std::size_t>(y) * kWidth);
            wrote = true;
        }
    }
    vga.clear_changes();
    valid_ = true;
    return wrote || border_changed;
}

}  // namespace pc

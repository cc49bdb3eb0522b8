/*
 * Looks up and checks glyph records in a font image held in memory, copying nothing. record_bytes
 * turns a character code into the bytes from its record onwards, and parse splits them into header
 * and two layers. problem runs the same steps one by one to name what fails, and first_problem
 * applies it to the characters of the programs' texts. The functions at global scope turn that
 * result into text. A Glyph's layers are views, so the image must outlive it.
 */
#include "common/font_2k_glyph.h"

#include <cstring>
#include <string>

#include "common/text.h"

namespace font_2k_glyph {

std::span<const std::uint8_t> record_bytes(std::span<const std::uint8_t> image, std::uint8_t c) {
    const std::size_t entry = 2 * static_cast<std::size_t>(c);
    if (image.size() < entry + 2) return {};
    // Low byte first: entry bytes 0x34 0x12 give 0x1234 = 4660, and the record starts at 512 +
    // 4660 = 5172.
    const std::size_t start = kTableSize + (image[entry] | image[entry + 1] << 8);
    if (start >= image.size()) return {};
    return image.subspan(start);
}

std::optional<Glyph> parse(std::span<const std::uint8_t> record) {
    if (record.size() < kHeaderSize) return std::nullopt;
    // For 3 bytes by 24 rows a layer is 72 bytes, so the record needs at least 4 + 144 = 148.
    const std::size_t layer = static_cast<std::size_t>(record[0]) * record[1];
    if (record.size() < kHeaderSize + 2 * layer) return std::nullopt;
    return Glyph{record[0],
                 record[1],
                 record[2],
                 record[3],
                 record.subspan(kHeaderSize, layer),
                 record.subspan(kHeaderSize + layer, layer)};
}

std::optional<Glyph> glyph(std::span<const std::uint8_t> image, std::uint8_t c) {
    return parse(record_bytes(image, c));
}

bool written_by_programs(std::uint8_t c) {
    // The Polish letters of the Mazovia code page.
    static constexpr std::uint8_t kPolish[] = {0x86, 0x8D, 0x8F, 0x90, 0x91, 0x92,
                                               0x95, 0x98, 0x9C, 0x9E, 0xA0, 0xA1,
                                               0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating zero, so code 0 has to be ruled out first.
    if (c != 0 && std::strchr("!-<>:,.", c) != nullptr) return true;
    for (std::uint8_t p : kPolish)
        if (c == p) return true;
    return false;
}

const char* problem(std::span<const std::uint8_t> image, std::uint8_t c) {
    if (image.size() < kTableSize) return "the glyph table (512 bytes) is cut short";
    const auto record = record_bytes(image, c);
    if (record.size() < kHeaderSize) return "its table entry points outside the file";
    // parse accepts zero sizes, so an empty glyph has to be caught here; the size test above makes
    // reading the header possible.
    if (record[0] == 0 || record[1] == 0) return "its glyph has zero width or height";
    if (!parse(record)) return "its glyph's layers run past the end of the file";
    return nullptr;
}

std::optional<Problem> first_problem(std::span<const std::uint8_t> image) {
    // An int counter, since an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        if (!written_by_programs(code)) continue;
        if (const char* what = problem(image, code)) return Problem{code, what};
    }
    return std::nullopt;
}

}  // namespace font_2k_glyph

const char* check_font_2k(const std::uint8_t* image, std::size_t size) {
    const auto found = font_2k_glyph::first_problem({image, size});
    return found ? found->what : "";
}

std::string font_2k_problem(const std::uint8_t* image, std::size_t size) {
    const auto found = font_2k_glyph::first_problem({image, size});
    if (!found) return {};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string name = "0x";
    name += kDigits[found->code >> 4];
    name += kDigits[found->code & 15];
    // Only printable ASCII is shown as itself, as in "0x41 'A'"; the Polish codes appear in hex
    // alone.
    if (found->code >= 0x21 && found->code < 0x7F)
        name += std::string(" '") + static_cast<char>(found->code) + "'";
    return "no usable glyph for character " + name + ": " + found->what;
}

/*
 * Converts between Mazovia codes and Unicode, with printable ASCII mapped to itself and the rest
 * looked up in kPolishLetters. Whole texts are decoded from UTF-8 one code point at a time, and
 * each is then mapped to a single byte.
 */
#include "tools/font/mazovia.h"

#include <stdexcept>

namespace fontgen {

std::optional<char32_t> unicode_of(std::uint8_t code) {
    if (code >= 0x20 && code <= 0x7E) return static_cast<char32_t>(code);
    for (const MazoviaLetter& letter : kPolishLetters) {
        if (letter.code == code) return letter.unicode;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> mazovia_code(char32_t unicode) {
    if (unicode >= 0x20 && unicode <= 0x7E) return static_cast<std::uint8_t>(unicode);
    for (const MazoviaLetter& letter : kPolishLetters) {
        if (letter.unicode == unicode) return letter.code;
    }
    return std::nullopt;
}

namespace {

// Decodes one UTF-8 sequence at `pos`, advancing it.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    // Plain char may be signed, which would make the comparisons with 0x80 and above fail.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int length = 1;
    char32_t value = lead;
    // Tested from the highest lead byte down, as a four-byte lead also passes the lower bounds.
    if (lead >= 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else if (lead >= 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0x80) {
        throw std::invalid_argument("malformed UTF-8 text");
    }
    if (pos + length > text.size()) throw std::invalid_argument("truncated UTF-8 text");
    // For ą, bytes C4 85: 0xC4 & 0x1F = 4, then 4 × 64 + 5 = 0x105.
    for (int i = 1; i < length; ++i) value = (value << 6) | (byte(pos + i) & 0x3Fu);
    pos += length;
    return value;
}

}  // namespace

std::string to_mazovia(std::string_view utf8) {
    std::string out;
    // No increment here: next_code_point moves pos on by at least one byte.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t unicode = next_code_point(utf8, pos);
        const auto code = mazovia_code(unicode);
        if (!code) throw std::invalid_argument("character without a Mazovia code in a text");
        out.push_back(static_cast<char>(*code));
    }
    return out;
}

}  // namespace fontgen

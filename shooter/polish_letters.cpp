#include "shooter/polish_letters.h"

namespace shooter {

namespace {

struct LetterPair {
    std::uint16_t small;
    std::uint16_t capital;
};

// The nine Polish letters in Mazovia: ą ć ę ł ń ó ś ź ż and their capitals.
constexpr LetterPair kPolish[] = {
    {0x86, 0x8F}, {0x8D, 0x95}, {0x91, 0x90}, {0x92, 0x9C}, {0xA4, 0xA5},
    {0xA2, 0xA3}, {0x9E, 0x98}, {0xA6, 0xA0}, {0xA7, 0xA1},
};

}  // namespace

int is_letter_key(std::uint16_t code) {
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return 1;
    for (const LetterPair& p : kPolish)
        if (code == p.small || code == p.capital) return 1;
    return 0;
}

std::uint16_t upper_pl(std::uint16_t code) {
    if (code >= 'a' && code <= 'z') return static_cast<std::uint16_t>(code - 'a' + 'A');
    for (const LetterPair& p : kPolish)
        if (code == p.small) return p.capital;
    return code;
}

std::uint16_t lower_pl(std::uint16_t code) {
    if (code >= 'A' && code <= 'Z') return static_cast<std::uint16_t>(code - 'A' + 'a');
    for (const LetterPair& p : kPolish)
        if (code == p.capital) return p.small;
    return code;
}

}  // namespace shooter

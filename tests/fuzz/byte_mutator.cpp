/*
 * Damages a copy of a seed file by a short run of random changes. mutate applies change repeatedly
 * to one vector, so each change works on the result of those before it. Kind, place and length all
 * come from below, which draws from a single engine. An added, dropped or reordered draw therefore
 * alters the inputs that follow it.
 */
#include "byte_mutator.h"

#include <algorithm>
#include <iterator>

namespace pc::fuzz {

namespace {

// Bytes that sit on a boundary somewhere: signs, the ends of the range, the device letters
// of the sound configuration.
constexpr std::uint8_t kBoundaryBytes[] = {0x00, 0x01, 0x02, 0x07, 0x08, 0x7F, 0x80, 0x81,
                                           0xFE, 0xFF, 'g',  'b',  '1',  '2',  'c',  ' '};

}  // namespace

// n must not be 0, since the remainder would divide by zero; callers test for empty input first.
std::size_t ByteMutator::below(std::size_t n) {
    // The raw output of the engine is the same with every standard library.
    return static_cast<std::size_t>(random_()) % n;
}

std::size_t ByteMutator::position(const std::vector<std::uint8_t>& bytes) {
    return bytes.empty() ? 0 : below(bytes.size());
}

// The size is cut to 16 bits and the differences wrap: 100 bytes give 65124 for size - 512. In a
// format whose offsets count from byte 512, size - 512 points just past the end, size - 513 at the
// last byte, and size - 516 leaves room for a four-byte header.
std::uint16_t ByteMutator::boundary_word(const std::vector<std::uint8_t>& bytes) {
    const auto size = static_cast<std::uint16_t>(bytes.size());
    const std::uint16_t words[] = {0,
                                   1,
                                   0x7FFF,
                                   0x8000,
                                   0xFFFF,
                                   static_cast<std::uint16_t>(size),
                                   static_cast<std::uint16_t>(size - 1),
                                   static_cast<std::uint16_t>(size - 4),
                                   static_cast<std::uint16_t>(size - 512),
                                   static_cast<std::uint16_t>(size - 513),
                                   static_cast<std::uint16_t>(size - 516),
                                   static_cast<std::uint16_t>(below(size + 1u))};
    return words[below(std::size(words))];
}

void ByteMutator::change(std::vector<std::uint8_t>& bytes, std::size_t max_size) {
    switch (below(9)) {
        case 0:  // one bit
            // The right side of an assignment is evaluated first since C++17, so the bit is drawn
            // before the position.
            if (!bytes.empty()) bytes[position(bytes)] ^= static_cast<std::uint8_t>(1u << below(8));
            break;
        case 1:  // any byte
            if (!bytes.empty()) bytes[position(bytes)] = static_cast<std::uint8_t>(below(256));
            break;
        case 2:  // a boundary byte
            if (!bytes.empty())
                bytes[position(bytes)] = kBoundaryBytes[below(std::size(kBoundaryBytes))];
            break;
        case 3:  // a boundary little-endian word, most often in the first 512 bytes
            if (bytes.size() >= 2) {
                const std::size_t limit =
                    below(4) != 0 ? std::min<std::size_t>(bytes.size(), 512) : bytes.size();
                // At most limit - 2, so the word's second byte still lies inside; with two bytes
                // the only choice is 0.
                const std::size_t at = below(limit - 1);
                const std::uint16_t w = boundary_word(bytes);
                bytes[at] = static_cast<std::uint8_t>(w);
                bytes[at + 1] = static_cast<std::uint8_t>(w >> 8);
            }
            break;
        case 4: {  // cut short
            bytes.resize(bytes.empty() ? 0 : below(bytes.size()));
            break;
        }
        case 5: {  // a few bytes less near the end (the common off-by-some)
            const std::size_t less = 1 + below(8);
            bytes.resize(bytes.size() > less ? bytes.size() - less : 0);
            break;
        }
        case 6: {  // bytes removed from the middle
            if (bytes.empty()) break;
            const std::size_t at = position(bytes);
            // position is below the size, so at least one byte remains and at + n cannot pass the
            // end: 10 bytes with at = 8 allow n of 1 or 2.
            const std::size_t n = 1 + below(std::min<std::size_t>(bytes.size() - at, 64));
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 7: {  // a piece repeated in place
            if (bytes.empty()) break;
            const std::size_t at = position(bytes);
            const std::size_t n = 1 + below(std::min<std::size_t>(bytes.size() - at, 256));
            // The piece is copied out first because a vector cannot insert a range of its own
            // elements.
            const std::vector<std::uint8_t> piece(
                bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(),
                         piece.end());
            break;
        }
        default: {  // grown by random bytes
            const std::size_t n = 1 + below(below(2) != 0 ? 8 : 1024);
            for (std::size_t i = 0; i < n; ++i)
                bytes.push_back(static_cast<std::uint8_t>(below(256)));
            break;
        }
    }
    // Trimming after each change keeps repeated growth bounded, and also cuts a seed that was too
    // long from the start.
    if (bytes.size() > max_size) bytes.resize(max_size);
}

std::vector<std::uint8_t> ByteMutator::mutate(const std::vector<std::uint8_t>& seed,
                                              std::size_t max_size) {
    std::vector<std::uint8_t> bytes = seed;
    // Half the time one or two changes, otherwise one to eight.
    const std::size_t changes = 1 + below(below(2) != 0 ? 2 : 8);
    for (std::size_t i = 0; i < changes; ++i) change(bytes, max_size);
    return bytes;
}

}  // namespace pc::fuzz

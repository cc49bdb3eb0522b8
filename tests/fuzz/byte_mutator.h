// Deterministic mutations of a seed file for the replay driver: from a fixed seed, the same
// sequence of inputs on every run and every machine. The changes are those that break a
// loader: flipped bits, boundary bytes and words (offsets, lengths, sizes), bytes cut out
// or repeated, the file cut short or grown.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace pc::fuzz {

class ByteMutator {
  public:
    explicit ByteMutator(std::uint32_t seed) : random_(seed) {}

    // A copy of `seed` with one to eight changes, at most `max_size` bytes long.
    std::vector<std::uint8_t> mutate(const std::vector<std::uint8_t>& seed, std::size_t max_size);
    // A number in 0..n-1 (n > 0) from the same sequence.
    std::size_t below(std::size_t n);

  private:
    void change(std::vector<std::uint8_t>& bytes, std::size_t max_size);
    std::size_t position(const std::vector<std::uint8_t>& bytes);
    std::uint16_t boundary_word(const std::vector<std::uint8_t>& bytes);

    std::mt19937 random_;
};

}  // namespace pc::fuzz

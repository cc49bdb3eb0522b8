// The demo players' chance: a xorshift generator, so that the same seed plays the same
// game every time.
#pragma once

#include <cstdint>

namespace autoplay {

class Dice {
  public:
    Dice() = default;
    explicit Dice(std::uint32_t seed) : state_(seed) {}

    // A number 0 .. n - 1 (n > 0).
    int roll(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<int>(state_ % static_cast<std::uint32_t>(n));
    }

  private:
    std::uint32_t state_ = 1;
};

}  // namespace autoplay

// White noise for the generated sounds: a fixed-seed generator (xorshift), so that every
// build makes the same sounds.
#pragma once

#include <cstdint>

namespace tools {

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}  // 0 would stay 0

    double next() {  // -1 .. 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

}  // namespace tools

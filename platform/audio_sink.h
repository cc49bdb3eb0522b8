// Where the mixer's output goes: 16-bit signed mono frames at the host rate, in order.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

class AudioSink {
  public:
    virtual ~AudioSink() = default;
    virtual void write(std::span<const std::int16_t> samples) = 0;
};

}  // namespace pc

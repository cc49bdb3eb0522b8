// Under AddressSanitizer: the far heap's part of the emulated RAM (segments 0x1800-0x9FFF),
// except one buffer, is made unreadable while the guard lives, so that a routine that must
// read only that buffer (a font copy loaded there) is reported at its first byte outside
// it. The rest of the RAM stays open: the BIOS keeps its tick count there and interrupts
// read the vector table. Without the sanitizer the guard does nothing.
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"
#include "platform/machine.h"

namespace pc::fuzz {

class HeapGuard {
  public:
    HeapGuard(Machine& m, FarPtr buffer, std::uint32_t size);
    ~HeapGuard();
    HeapGuard(const HeapGuard&) = delete;
    HeapGuard& operator=(const HeapGuard&) = delete;

  private:
    std::uint8_t* heap_;
    std::uint32_t start_;  // the buffer, relative to the heap's first byte
    std::uint32_t end_;
};

}  // namespace pc::fuzz

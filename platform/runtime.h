// The C run-time library services the programs call by name: console input without
// echo, the bell, delay, the speaker tone, the random number generator, the time of day
// and the far heap.
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"

namespace pc {

class Machine;

class Runtime {
  public:
    static constexpr int kRandMax = 32767;

    explicit Runtime(Machine& m) : m_(m) {}

    // A key without a character comes as 0, then its scan code on the next call.
    int getch();
    bool kbhit();
    // Writes a character to the console; only the bell (7) has an effect in graphics.
    void putch(int c);
    void delay(unsigned milliseconds);
    void sound(unsigned hz);
    void nosound();
    // Linear congruential generator: seed = seed * 22695477 + 1, result bits 16-30.
    int rand();
    void srand(unsigned seed) { seed_ = seed; }
    // Seconds since 1970 from the virtual clock.
    std::int64_t time();
    FarPtr farmalloc(std::uint32_t bytes);
    void farfree(FarPtr p);

  private:
    Machine& m_;
    std::uint32_t seed_ = 1;
    int pending_scan_ = -1;
};

}  // namespace pc

/*
 * Turns library calls into work on the emulated machine: keys come from its BIOS, tones from port
 * writes, waits and the clock from virtual time. The only state kept between calls is the random
 * seed and a scan code that getch still owes.
 */
#include "platform/runtime.h"

#include "platform/bios.h"
#include "platform/machine.h"

namespace pc {

int Runtime::getch() {
    if (pending_scan_ >= 0) {
        const int s = pending_scan_;
        pending_scan_ = -1;
        return s;
    }
    const std::uint16_t key = m_.bios().read_key();
    const int ch = key & 0xFF;
    if (ch == 0 || ch == 0xE0) {
        // An extended key such as 0x4B00 gives 0 now and its scan code 0x4B on the next call;
        // until then kbhit reports it as waiting.
        pending_scan_ = key >> 8;
        return 0;
    }
    return ch;
}

bool Runtime::kbhit() {
    return pending_scan_ >= 0 || m_.bios().peek_key() >= 0;
}

void Runtime::putch(int c) {
    m_.spend(Machine::kCallCost);
    if (c == 7) {
        // The console's bell: a short tone of the speaker.
        sound(880);
        delay(120);
        nosound();
    }
}

void Runtime::delay(unsigned milliseconds) {
    m_.spend(static_cast<Time>(milliseconds) * kMillisecond);
}

void Runtime::sound(unsigned hz) {
    if (hz == 0) return;
    // 880 Hz gives 1193182 / 880 = 1355 (0x054B), sent as 0x4B then 0x05, the order that control
    // word 0xB6 selects.
    const unsigned divisor = static_cast<unsigned>(kPitHz / hz);
    m_.out(0x43, 0xB6);
    m_.out(0x42, static_cast<std::uint8_t>(divisor));
    m_.out(0x42, static_cast<std::uint8_t>(divisor >> 8));
    m_.out(0x61, static_cast<std::uint8_t>(m_.in(0x61) | 0x03));
}

void Runtime::nosound() {
    m_.out(0x61, static_cast<std::uint8_t>(m_.in(0x61) & 0xFC));
}

int Runtime::rand() {
    m_.spend(Machine::kCallCost);
    seed_ = seed_ * 22695477u + 1u;
    return static_cast<int>((seed_ >> 16) & 0x7FFF);
}

std::int64_t Runtime::time() {
    m_.spend(Machine::kCallCost);
    return m_.config().boot_unix_seconds + m_.now() / kSecond;
}

FarPtr Runtime::farmalloc(std::uint32_t bytes) {
    m_.spend(Machine::kCallCost);
    return m_.heap().allocate(bytes);
}

void Runtime::farfree(FarPtr p) {
    m_.spend(Machine::kCallCost);
    m_.heap().release(p);
}

}  // namespace pc

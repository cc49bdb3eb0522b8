// KLAW: while a game round is played, the keyboard interrupt only sets the flags of the
// round's keys and keeps the BIOS type-ahead buffer empty.
#include "common/klaw.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

#include "platform/pc.h"

volatile std::uint8_t esc = 0;
volatile std::uint8_t spacja = 0;
#if defined(PC_VARIANT_CRATES)
volatile std::uint8_t soundkey = 1;
#endif

namespace {

constexpr int kKeyboardVector = 0x09;
constexpr std::uint16_t kKeyboardData = 0x60;

constexpr std::uint8_t kScanEsc = 0x01;
constexpr std::uint8_t kScanSpace = 0x39;
#if defined(PC_VARIANT_CRATES)
constexpr std::uint8_t kScanS = 0x1F;
#endif

// BIOS data area: head and tail of the keyboard buffer.
constexpr std::uint16_t kBiosData = 0x40;
constexpr std::uint16_t kBufferHead = 0x1A;
constexpr std::uint16_t kBufferTail = 0x1C;

// The interrupt 9 vector found by init_klaw.
pc::Isr saved_int9 = nullptr;

void klaw_handler() {
    const std::uint8_t code = pc::inportb(kKeyboardData);
    // The previous handler reads the same code, keeps the shift states, buffers the key,
    // acknowledges the keyboard and ends the interrupt.
    pc::call_isr(saved_int9);
    pc::enable();

    // Release codes (bit 7 set), the 0xE0 prefix and every other key match nothing.
    switch (code) {
        case kScanEsc:
            esc = 1;
            break;
        case kScanSpace:
            spacja = 1;
            break;
#if defined(PC_VARIANT_CRATES)
        case kScanS:
            soundkey = static_cast<std::uint8_t>(1 - soundkey);
            break;
#endif
        default:
            break;
    }

    // Empty the type-ahead buffer: head := tail.
    pc::disable();
    pc::poke(kBiosData, kBufferHead, pc::peek(kBiosData, kBufferTail));
    pc::enable();
}

}  // namespace

void init_klaw() {
    saved_int9 = pc::getvect(kKeyboardVector);
    pc::setvect(kKeyboardVector, &klaw_handler);
}

void restore_klaw() {
    // Before any init_klaw there is nothing to put back.
    if (saved_int9) pc::setvect(kKeyboardVector, saved_int9);
}

#endif

#include "shooter/sb_probe.h"

#include "platform/pc.h"
#include "shooter/sb_dsp.h"
#include "shooter/sound_engine.h"

namespace shooter {

namespace {

constexpr std::uint16_t kMasterCommand = 0x20;
constexpr std::uint16_t kMasterMask = 0x21;
constexpr std::uint16_t kSlaveCommand = 0xA0;
constexpr std::uint16_t kSlaveMask = 0xA1;
constexpr std::uint8_t kEndOfInterrupt = 0x20;

// BIOS data area: the timer tick count (18.2 a second while the BIOS owns the timer).
constexpr std::uint16_t kBiosSegment = 0x40;
constexpr std::uint16_t kTickCount = 0x6C;
constexpr std::uint16_t kTestTicks = 3;  // about 165 ms

constexpr int kResetWait = 255;
constexpr int kResetReads = 32;
constexpr int kFmSelectWait = 100;
constexpr int kFmDataWait = 600;
constexpr int kFmStatusReads = 64;
constexpr std::uint8_t kFmTimerFlags = 0xE0;  // IRQ, timer 1 and timer 2 flags

constexpr std::uint16_t kBases[] = {0x220, 0x230, 0x240, 0x250, 0x260};
constexpr std::uint16_t kLastBase = 0x210;
constexpr int kLines[] = {7, 2, 3, 5};

// Set by irq_test to -line; the test handler negates it.
volatile int irq_marker = 0;

std::uint16_t port(std::uint16_t offset) {
    return static_cast<std::uint16_t>(sb_base + offset);
}

// A busy loop of `steps` steps. On the PC it is the time that passes that counts; here
// each step is one read of the DSP's write status, which changes nothing on the card and
// takes about a microsecond, like an I/O access on the ISA bus.
void busy_loop(int steps) {
    for (int i = 0; i < steps; ++i) pc::inportb(port(dsp::kWrite));
}

void fm_write(std::uint8_t reg, std::uint8_t value) {
    pc::outportb(port(dsp::kFmStatus), reg);
    busy_loop(kFmSelectWait);
    pc::outportb(port(dsp::kFmData), value);
    busy_loop(kFmDataWait);
}

bool fm_status_becomes(std::uint8_t flags) {
    for (int i = 0; i < kFmStatusReads; ++i)
        if ((pc::inportb(port(dsp::kFmStatus)) & kFmTimerFlags) == flags) return true;
    return false;
}

void wait_ticks(std::uint16_t ticks) {
    const std::uint16_t start = pc::peek(kBiosSegment, kTickCount);
    while (static_cast<std::uint16_t>(pc::peek(kBiosSegment, kTickCount) - start) < ticks)
        pc::idle();
}

// Installed on the line under test.
void irq_test_handler() {
    pc::inportb(port(dsp::kReadStatus));
    irq_marker = -irq_marker;
    if (irq_marker >= 8) pc::outportb(kSlaveCommand, kEndOfInterrupt);
    pc::outportb(kMasterCommand, kEndOfInterrupt);
}

// Holds the card's vector between sb_init and load_samples.
void sb_placeholder_handler() {
    pc::outportb(kMasterCommand, kEndOfInterrupt);
}

}  // namespace

int sb_probe() {
    int result = 0;

    pc::outportb(port(dsp::kReset), 1);
    busy_loop(kResetWait);
    pc::outportb(port(dsp::kReset), 0);
    bool reset = false;
    for (int i = 0; i < kResetReads && !reset; ++i) {
        std::uint8_t value = 0;
        reset = dsp_read_t(value) && value == dsp::kResetAnswer;
    }
    if (reset) {
        std::uint8_t answer = 0;
        const bool answered =
            dsp_write_t(dsp::kIdentify) && dsp_write_t(0xC6) && dsp_read_t(answer);
        if (answered && answer == 0x39) result = 4;
    }

    // The FM chip's timer 1: stopped flags clear, then overflow flags after 80 us.
    fm_write(0x01, 0x00);
    fm_write(0x04, 0x60);
    fm_write(0x04, 0x80);
    if (!fm_status_becomes(0x00)) return result;
    fm_write(0x02, 0xFF);
    fm_write(0x04, 0x21);
    if (!fm_status_becomes(0xC0)) return result;
    fm_write(0x04, 0x60);
    fm_write(0x04, 0x80);
    return result + 2;
}

int sb_scan() {
    for (std::uint16_t base : kBases) {
        sb_base = base;
        const int result = sb_probe();
        if (result != 0) return result;
    }
    sb_base = kLastBase;
    return sb_probe();
}

// The processor flags are not visible to the program here: the test runs at start-up
// with interrupts enabled and leaves them enabled.
int irq_test(int line) {
    const int vector = line < 8 ? line + 8 : line + 0x68;
    const std::uint16_t mask_port = line < 8 ? kMasterMask : kSlaveMask;
    const std::uint8_t mask_bit = static_cast<std::uint8_t>(1 << (line & 7));
    irq_marker = -line;

    // The old vector straight from the table at 0000:0000.
    const std::uint16_t entry = static_cast<std::uint16_t>(vector * 4);
    const std::uint16_t old_offset = pc::peek(0, entry);
    const std::uint16_t old_segment = pc::peek(0, static_cast<std::uint16_t>(entry + 2));

    pc::disable();
    pc::inportb(port(dsp::kReadStatus));
    pc::setvect(vector, &irq_test_handler);
    const std::uint8_t old_mask = pc::inportb(mask_port);
    pc::outportb(mask_port, old_mask & static_cast<std::uint8_t>(~mask_bit));
    pc::enable();

    wait_ticks(kTestTicks);
    int passed = 0;
    if (irq_marker <= 0) {  // nothing came unasked
        while (pc::inportb(port(dsp::kWrite)) & 0x80) {
        }
        pc::outportb(port(dsp::kWrite), dsp::kRaiseInterrupt);
        wait_ticks(kTestTicks);
        if (irq_marker > 0) {
            passed = 1;
        } else {
            pc::inportb(port(dsp::kReadStatus));
        }
    }

    pc::outportb(mask_port, old_mask);
    pc::poke(0, entry, old_offset);
    pc::poke(0, static_cast<std::uint16_t>(entry + 2), old_segment);
    pc::enable();
    return passed;
}

std::uint16_t irq_detect() {
    for (int line : kLines)
        if (irq_test(line)) return static_cast<std::uint16_t>(line);
    return 0;
}

int sb_init() {
    if ((sb_scan() & 4) == 0) return 0;
    sb_irq = irq_detect();
    if (sb_irq == 0) return 0;

    dsp_write(dsp::kVersion);
    std::uint8_t version = 0;
    dsp_read_t(version);
    dsp_read_t(version);

    const int vector = sb_irq + 8;
    sb_saved_vector = pc::getvect(vector);
    pc::setvect(vector, &sb_placeholder_handler);
    pc::outportb(kMasterMask, pc::inportb(kMasterMask) & static_cast<std::uint8_t>(~(1 << sb_irq)));

    dsp_write(dsp::kSpeakerOn);
    return 1;
}

}  // namespace shooter

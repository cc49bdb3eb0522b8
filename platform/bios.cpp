#include "platform/bios.h"

#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "platform/vga.h"

namespace pc {

namespace {

// US layout, set-1 make codes 0x00-0x39: character without and with Shift.
constexpr char kNormal[] =
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 ";
// Indexed by the same scan codes as kNormal, so both tables must match position by position; \0
// marks a key without a character.
constexpr char kShifted[] =
    "\0\x1b"
    "!@#$%^&*()_+\b\t"
    "QWERTYUIOP{}\r\0"
    "ASDFGHJKL:\"~\0|"
    "ZXCVBNM<>?\0*\0 ";
constexpr int kTableSize = 0x3A;

// The gaps between the ranges are punctuation, which Caps Lock must leave alone.
bool is_letter_scan(std::uint8_t s) {
    return (s >= 0x10 && s <= 0x19) || (s >= 0x1E && s <= 0x26) || (s >= 0x2C && s <= 0x32);
}

void eoi_master() {
    machine().out(0x20, 0x20);
}

void timer_handler() {
    Machine& m = machine();
    Memory& mem = m.memory();
    std::uint32_t ticks = mem.read32(bda::kTickCount) + 1;
    // 0x1800B0 (1 573 040) ticks make one day, so the count restarts at 0 and the midnight flag is
    // set.
    if (ticks >= 0x1800B0) {
        ticks = 0;
        mem.write8(bda::kMidnight, 1);
    }
    mem.write32(bda::kTickCount, ticks);
    eoi_master();
}

void keyboard_handler() {
    Machine& m = machine();
    const std::uint8_t code = m.in(0x60);
    m.bios().process_scan_code(code);
    // Ending the interrupt last keeps the next keyboard interrupt back until flags and buffer are
    // updated.
    eoi_master();
}

void unexpected_master() {
    eoi_master();
}

// The slave reaches the CPU through the master, so both controllers need an end-of-interrupt.
void unexpected_slave() {
    machine().out(0xA0, 0x20);
    eoi_master();
}

// Line 9 carries what line 2 carried on the XT: end the slave's interrupt and run the
// handler of vector 0x0A.
void redirect_line9() {
    Machine& m = machine();
    m.out(0xA0, 0x20);
    // Only the slave was ended above; the master's end-of-interrupt is left to the handler called
    // here, as unexpected_master does by default.
    m.call_isr(m.get_vector(0x0A));
}

void no_operation() {}

}  // namespace

void Bios::power_on() {
    Memory& mem = m_.memory();
    for (int n = 0; n < 256; ++n) m_.set_vector(n, &no_operation);
    m_.set_vector(0x08, &timer_handler);
    m_.set_vector(0x09, &keyboard_handler);
    for (int n = 0x0A; n <= 0x0F; ++n) m_.set_vector(n, &unexpected_master);
    for (int n = 0x70; n <= 0x77; ++n) m_.set_vector(n, &unexpected_slave);
    // Must follow the loop, which has just put unexpected_slave in this vector too.
    m_.set_vector(0x71, &redirect_line9);

    const MachineConfig& c = m_.config();
    mem.write16(bda::kLpt1, c.lpt1);
    mem.write16(bda::kLpt2, c.lpt2);
    mem.write16(bda::kEquipment, 0x0026);
    mem.write8(bda::kShiftFlags, 0);
    mem.write8(bda::kShiftFlags2, 0);
    // Pointers are offsets from bda::kBase; head equal to tail means an empty buffer.
    mem.write16(bda::kKbdHead, 0x1E);
    mem.write16(bda::kKbdTail, 0x1E);
    mem.write16(bda::kKbdBufStart, 0x1E);
    mem.write16(bda::kKbdBufEnd, 0x3E);
    // Ticks since midnight of the time of day at power-on, 1 193 182 / 65 536 a second.
    const std::int64_t secs = ((c.boot_unix_seconds % 86400) + 86400) % 86400;
    // Noon, 43 200 s, gives 786 521 ticks. The product exceeds 32 bits, hence the 64-bit seconds;
    // the double modulo above keeps times before 1970 in range, so -1 becomes 86 399.
    mem.write32(bda::kTickCount, static_cast<std::uint32_t>(secs * kPitHz / 65536));
    set_video_mode(0x03);
}

void Bios::set_video_mode(std::uint8_t mode) {
    m_.spend(Machine::kCallCost);
    m_.vga().set_mode(mode);
    m_.memory().write8(bda::kVideoMode, mode);
    m_.log().log(m_.now(), "mode %02x", mode);
}

void Bios::set_border_color(std::uint8_t colour) {
    m_.spend(Machine::kCallCost);
    m_.vga().set_overscan(colour);
    m_.log().log(m_.now(), "border %u", colour);
}

// One of the 16 slots stays free, since a full ring would otherwise look empty; it holds 15 keys.
// A tail of 0x3C advances to 0x3E and wraps to 0x1E.
bool Bios::buffer_key(std::uint16_t key) {
    Memory& mem = m_.memory();
    const std::uint16_t tail = mem.read16(bda::kKbdTail);
    std::uint16_t next = static_cast<std::uint16_t>(tail + 2);
    if (next >= 0x3E) next = 0x1E;
    if (next == mem.read16(bda::kKbdHead)) return false;
    mem.write16(bda::kBase + tail, key);
    mem.write16(bda::kKbdTail, next);
    return true;
}

void Bios::process_scan_code(std::uint8_t code) {
    Memory& mem = m_.memory();
    std::uint8_t flags = mem.read8(bda::kShiftFlags);
    std::uint8_t flags2 = mem.read8(bda::kShiftFlags2);
    std::uint8_t status3 = mem.read8(bda::kKbdStatus3);
    // The prefix arrives as a scan code of its own, so it is remembered in memory until the next
    // call, which clears it.
    if (code == 0xE0) {
        mem.write8(bda::kKbdStatus3, status3 | 0x02);
        return;
    }
    const bool extended = status3 & 0x02;
    mem.write8(bda::kKbdStatus3, status3 & ~0x02);
    const bool release = code & 0x80;
    const std::uint8_t scan = code & 0x7F;

    auto set_flag = [&](std::uint8_t bit, bool on) {
        flags = on ? (flags | bit) : (flags & ~bit);
        mem.write8(bda::kShiftFlags, flags);
    };
    switch (scan) {
        case 0x2A:  // left Shift (the grey keys' fake shifts come with 0xE0)
            if (!extended) set_flag(shift::kLeftShift, !release);
            return;
        case 0x36:
            if (!extended) set_flag(shift::kRightShift, !release);
            return;
        case 0x1D:
            set_flag(shift::kCtrl, !release);
            return;
        case 0x38:  // Alt; right Alt (AltGr) sends 0xE0 0x38 and acts the same
            set_flag(shift::kAlt, !release);
            return;
        case 0x3A:  // Caps Lock toggles once per press, not on repeats
            if (release) {
                // Bit 0x40 marks the key as held; repeats find it set and toggle nothing.
                mem.write8(bda::kShiftFlags2, flags2 & ~0x40);
            } else if (!(flags2 & 0x40)) {
                mem.write8(bda::kShiftFlags2, flags2 | 0x40);
                set_flag(shift::kCapsLock, !(flags & shift::kCapsLock));
            }
            return;
        case 0x45:
            if (!release) set_flag(shift::kNumLock, !(flags & shift::kNumLock));
            return;
        case 0x46:
            if (!release) set_flag(shift::kScrollLock, !(flags & shift::kScrollLock));
            return;
        default:
            break;
    }
    if (release) return;

    const bool shifted = flags & (shift::kLeftShift | shift::kRightShift);
    const bool alt = flags & shift::kAlt;
    const bool ctrl = flags & shift::kCtrl;
    std::uint8_t ch = 0;
    std::uint8_t out_scan = scan;

    // F1 (0x3B) becomes 0x54 with Shift, 0x5E with Ctrl and 0x68 with Alt; Alt wins over Ctrl, and
    // Ctrl over Shift. The character stays 0.
    if (scan >= 0x3B && scan <= 0x44) {  // F1-F10
        if (alt)
            out_scan = static_cast<std::uint8_t>(scan + 0x2D);
        else if (ctrl)
            out_scan = static_cast<std::uint8_t>(scan + 0x23);
        else if (shifted)
            out_scan = static_cast<std::uint8_t>(scan + 0x19);
    } else if (scan == 0x57 || scan == 0x58) {  // F11, F12
        out_scan = static_cast<std::uint8_t>(scan + 0x2E);
    } else if (scan >= 0x47 && scan <= 0x53) {  // keypad or grey navigation keys
        static constexpr char kPad[] = "789-456+1230.";
        // Shift inverts Num Lock: with Num Lock on, scan 0x47 gives 0x4737 ('7'), and with Shift
        // as well 0x4700. Minus and plus yield their characters in either state.
        const bool digits = !extended && !alt && (((flags & shift::kNumLock) != 0) != shifted);
        if (digits || scan == 0x4A || scan == 0x4E)
            ch = static_cast<std::uint8_t>(kPad[scan - 0x47]);
    } else if (scan < kTableSize) {
        if (extended && scan == 0x35) {
            ch = '/';
        } else if (alt) {
            ch = 0;
            // Alt with the top row moves to codes 0x78-0x83; other keys keep their scan code with
            // character 0, so Alt+Q is 0x1000.
            if (scan >= 0x02 && scan <= 0x0D) out_scan = static_cast<std::uint8_t>(scan + 0x76);
            if (scan == 0x39) ch = ' ';
        } else if (ctrl) {
            // Ctrl+C gives 'c' - 'a' + 1 = 3. The unshifted table is used, so Shift and Caps Lock
            // make no difference.
            if (is_letter_scan(scan))
                ch = static_cast<std::uint8_t>(kNormal[scan] - 'a' + 1);
            else if (scan == 0x1C)
                ch = 0x0A;
            else if (scan == 0x0E)
                ch = 0x7F;
            else if (scan == 0x01)
                ch = 0x1B;
        } else {
            bool upper = shifted;
            // Shift and Caps Lock cancel out on letters.
            if (is_letter_scan(scan) && (flags & shift::kCapsLock)) upper = !upper;
            ch = static_cast<std::uint8_t>(upper ? kShifted[scan] : kNormal[scan]);
            if (scan == 0x0F && shifted) ch = 0;
        }
        // Alt combinations and Tab are still queued with character 0, for example Shift+Tab as
        // 0x0F00.
        if (ch == 0 && !alt && scan != 0x0F) return;  // a key without any code
    } else {
        return;
    }
    // The result is ignored: a key that finds the buffer full is lost.
    buffer_key(static_cast<std::uint16_t>(out_scan << 8 | ch));
}

// The int result keeps -1 distinct from every 16-bit key word.
int Bios::peek_key() {
    m_.spend(Machine::kCallCost);
    Memory& mem = m_.memory();
    const std::uint16_t head = mem.read16(bda::kKbdHead);
    if (head == mem.read16(bda::kKbdTail)) return -1;
    return mem.read16(bda::kBase + head);
}

std::uint16_t Bios::read_key() {
    Memory& mem = m_.memory();
    for (;;) {
        m_.spend(Machine::kCallCost);
        const std::uint16_t head = mem.read16(bda::kKbdHead);
        if (head != mem.read16(bda::kKbdTail)) {
            const std::uint16_t key = mem.read16(bda::kBase + head);
            std::uint16_t next = static_cast<std::uint16_t>(head + 2);
            if (next >= 0x3E) next = 0x1E;
            mem.write16(bda::kKbdHead, next);
            return key;
        }
        // The BIOS enables interrupts and waits for the keyboard handler to add a key.
        const bool was = m_.interrupts_enabled();
        // With interrupts off the keyboard handler could not run and the wait would not end. The
        // caller's setting is restored before the loop checks the buffer again, as another
        // interrupt may have ended the idle.
        m_.enable();
        m_.idle();
        if (!was) m_.disable();
    }
}

std::uint8_t Bios::shift_flags() {
    m_.spend(Machine::kCallCost);
    return m_.memory().read8(bda::kShiftFlags);
}

}  // namespace pc

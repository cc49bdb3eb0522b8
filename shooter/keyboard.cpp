#include "shooter/keyboard.h"

#include "platform/pc.h"
#include "shooter/sound_engine.h"

namespace shooter {

volatile std::uint8_t key_left = 0;
volatile std::uint8_t key_right = 0;
volatile std::uint8_t key_space = 0;
volatile std::uint8_t key_enter = 0;
volatile std::uint8_t key_esc = 0;

namespace {

// The Up and Down arrows: kept only so that a press clears the other arrows.
volatile std::uint8_t arrow_up = 0;
volatile std::uint8_t arrow_down = 0;

// The interrupt 9 vector in force when the handler was installed.
pc::Isr saved_int9 = nullptr;

// Set-1 scan codes (press; the release code is press + 0x80).
constexpr std::uint8_t kEsc = 0x01;
constexpr std::uint8_t kEnter = 0x1C;
constexpr std::uint8_t kSpace = 0x39;
constexpr std::uint8_t kF5 = 0x3F;
constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kLeft = 0x4B;
constexpr std::uint8_t kRight = 0x4D;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kRelease = 0x80;

constexpr std::uint16_t kKeyboardData = 0x60;
constexpr std::uint16_t kPortB = 0x61;
constexpr std::uint8_t kPortBAcknowledge = 0x80;
constexpr std::uint16_t kPicCommand = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;

// The BIOS keyboard flags: the two Shift keys and Caps Lock.
constexpr std::uint8_t kShiftKeys = 0x03;
constexpr std::uint8_t kCapsLock = 0x40;

struct AltLetter {
    std::uint16_t code;  // 256 + scan code of the Alt+letter key
    std::uint16_t small;
    std::uint16_t capital;
};
constexpr AltLetter kAltLetters[] = {
    {256 + 0x1E, 0x86, 0x8F},  // Alt+A: ą Ą
    {256 + 0x2E, 0x8D, 0x95},  // Alt+C: ć Ć
    {256 + 0x12, 0x91, 0x90},  // Alt+E: ę Ę
    {256 + 0x26, 0x92, 0x9C},  // Alt+L: ł Ł
    {256 + 0x31, 0xA4, 0xA5},  // Alt+N: ń Ń
    {256 + 0x18, 0xA2, 0xA3},  // Alt+O: ó Ó
    {256 + 0x1F, 0x9E, 0x98},  // Alt+S: ś Ś
    {256 + 0x2D, 0xA6, 0xA0},  // Alt+X: ź Ź
    {256 + 0x2C, 0xA7, 0xA1},  // Alt+Z: ż Ż
};

// Interrupt 9 while a game is played. It never calls the previous handler: the BIOS
// sees no key, its buffer and its Shift and lock states stay as they were.
void keyboard_handler() {
    pc::disable();
    const std::uint8_t code = pc::inportb(kKeyboardData);
    const std::uint8_t port_b = pc::inportb(kPortB);
    pc::outportb(kPortB, port_b | kPortBAcknowledge);
    pc::outportb(kPortB, port_b);
    pc::outportb(kPicCommand, kEndOfInterrupt);
    pc::enable();

    bool f5 = false;
    switch (code) {
        case kEsc:
            key_esc = 1;
            break;
        case kEsc | kRelease:
            key_esc = 0;
            break;
        case kEnter:
            key_enter = 1;
            break;
        case kEnter | kRelease:
            key_enter = 0;
            break;
        case kSpace:
            key_space = 1;
            break;
        case kSpace | kRelease:
            key_space = 0;
            break;
        case kLeft:
            key_left = 1;
            key_right = 0;
            arrow_up = 0;
            arrow_down = 0;
            break;
        case kLeft | kRelease:
            key_left = 0;
            break;
        case kRight:
            key_right = 1;
            key_left = 0;
            arrow_up = 0;
            arrow_down = 0;
            break;
        case kRight | kRelease:
            key_right = 0;
            break;
        case kUp:
            arrow_up = 1;
            key_left = 0;
            key_right = 0;
            arrow_down = 0;
            break;
        case kUp | kRelease:
            arrow_up = 0;
            break;
        case kDown:
            arrow_down = 1;
            key_left = 0;
            key_right = 0;
            arrow_up = 0;
            break;
        case kDown | kRelease:
            arrow_down = 0;
            break;
        case kF5:
            f5 = true;
            break;
        default:
            break;  // the 0xE0 prefix of the grey keys included
    }
    if (f5) {
        if (sound_on == 1) {
            sound_off();
        } else {
            sound_on_again();
        }
    }
}

}  // namespace

std::uint16_t read_key() {
    const std::uint16_t key = pc::bios_read_key();
    const std::uint8_t character = static_cast<std::uint8_t>(key);
    if (character != 0) return character;
    const std::uint16_t code = static_cast<std::uint16_t>(256 + (key >> 8));
    for (const AltLetter& letter : kAltLetters) {
        if (letter.code != code) continue;
        const std::uint8_t flags = pc::bios_shift_flags();
        const bool shift = (flags & kShiftKeys) != 0;
        const bool caps = (flags & kCapsLock) != 0;
        return shift != caps ? letter.capital : letter.small;
    }
    return code;
}

void install_keys() {
    key_left = 0;
    key_right = 0;
    key_space = 0;
    key_enter = 0;
    key_esc = 0;
    arrow_up = 0;
    arrow_down = 0;
    saved_int9 = pc::getvect(9);
    pc::setvect(9, &keyboard_handler);
}

void restore_keys() {
    if (saved_int9) pc::setvect(9, saved_int9);
}

}  // namespace shooter

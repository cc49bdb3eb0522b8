/*
 * Forwards the calls that program code makes to the emulated machine, fetching it through
 * machine() on each call and keeping no state here. Ports and interrupt control go to the machine
 * itself, the other services to its memory, DOS, BIOS and run-time objects. The segment and offset
 * overloads wrap their arguments in a FarPtr and call the FarPtr versions, whose word accesses are
 * built from peekb and pokeb. What little logic there is splits words into bytes, clamps RAM spans
 * and adapts argument and result types.
 */
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"

namespace pc {

std::uint8_t inportb(std::uint16_t port) {
    return machine().in(port);
}
void outportb(std::uint16_t port, std::uint8_t value) {
    machine().out(port, value);
}
// Two byte writes in a fixed order, so a register index in the low byte is latched before its data
// arrives: 0x0F02 to port 0x3C4 writes 0x02 there, then 0x0F to 0x3C5.
void outport(std::uint16_t port, std::uint16_t value) {
    Machine& m = machine();
    m.out(port, static_cast<std::uint8_t>(value));
    m.out(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint8_t peekb(std::uint16_t seg, std::uint16_t off) {
    return peekb(FarPtr{seg, off});
}
void pokeb(std::uint16_t seg, std::uint16_t off, std::uint8_t v) {
    pokeb(FarPtr{seg, off}, v);
}
std::uint16_t peek(std::uint16_t seg, std::uint16_t off) {
    return peek(FarPtr{seg, off});
}
void poke(std::uint16_t seg, std::uint16_t off, std::uint16_t v) {
    poke(FarPtr{seg, off}, v);
}
std::uint8_t peekb(FarPtr p) {
    return machine().memory().read8(p.linear());
}
void pokeb(FarPtr p, std::uint8_t v) {
    machine().memory().write8(p.linear(), v);
}
std::uint16_t peek(FarPtr p) {
    return static_cast<std::uint16_t>(peekb(p) | (peekb(p + 1) << 8));
}
// Little-endian, low byte first: 0x1234 puts 0x34 at p and 0x12 at p + 1.
void poke(FarPtr p, std::uint16_t v) {
    pokeb(p, static_cast<std::uint8_t>(v));
    pokeb(p + 1, static_cast<std::uint8_t>(v >> 8));
}
void movsb(FarPtr dst, FarPtr src, std::uint16_t count) {
    machine().memory().move(dst, src, count);
}
std::span<std::uint8_t> far_bytes(FarPtr p, std::uint32_t size) {
    const std::uint32_t start = p.linear();
    // Must precede the clamp: with a start above the video base the unsigned subtraction below
    // would wrap to a huge size.
    if (start >= Memory::kVideoBase) return {};
    // Compares against the room left instead of start + size, which could overflow. From 0x9FFF0 a
    // request for 0x100 bytes yields 0x10.
    if (size > Memory::kVideoBase - start) size = Memory::kVideoBase - start;
    return machine().memory().ram(start, size);
}

void disable() {
    machine().disable();
}
void enable() {
    machine().enable();
}
void idle() {
    machine().idle();
}
void call_isr(Isr handler) {
    machine().call_isr(handler);
}

Isr getvect(int vector) {
    return machine().dos().get_vector(vector);
}
void setvect(int vector, Isr handler) {
    machine().dos().set_vector(vector, handler);
}
int dos_open(const std::string& path) {
    return machine().dos().open(path);
}
DosError dos_error() {
    return machine().dos().error();
}
int dos_read(int h, std::span<std::uint8_t> b) {
    return machine().dos().read(h, b);
}
int dos_read_far(int h, FarPtr b, std::uint16_t n) {
    return machine().dos().read_far(h, b, n);
}
// The cast checks nothing, so the values of Dos::Seek have to stay in step with the 0, 1 and 2
// that callers pass.
std::int32_t dos_seek(int h, std::int32_t off, int whence) {
    return machine().dos().seek(h, off, static_cast<Dos::Seek>(whence));
}
std::int32_t dos_length(int h) {
    return machine().dos().length(h);
}
int dos_close(int h) {
    return machine().dos().close(h);
}
void dos_say(const std::string& text) {
    machine().dos().write(Dos::kStderr,
                          {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
int findfirst(const std::string& pattern, FindRecord& r) {
    return machine().dos().find_first(pattern, r);
}
int findnext(FindRecord& r) {
    return machine().dos().find_next(r);
}

void bios_set_mode(std::uint8_t mode) {
    machine().bios().set_video_mode(mode);
}
void bios_set_border(std::uint8_t c) {
    machine().bios().set_border_color(c);
}
std::uint16_t bios_read_key() {
    return machine().bios().read_key();
}
// Only a negative peek means no key, so a key word of 0 still counts as ready.
bool bios_key_ready() {
    return machine().bios().peek_key() >= 0;
}
std::uint8_t bios_shift_flags() {
    return machine().bios().shift_flags();
}

int getch() {
    return machine().runtime().getch();
}
int kbhit() {
    return machine().runtime().kbhit() ? 1 : 0;
}
void putch(int c) {
    machine().runtime().putch(c);
}
void delay(unsigned ms) {
    machine().runtime().delay(ms);
}
void sound(unsigned hz) {
    machine().runtime().sound(hz);
}
void nosound() {
    machine().runtime().nosound();
}
int rand() {
    return machine().runtime().rand();
}
void srand(unsigned seed) {
    machine().runtime().srand(seed);
}
std::int64_t time() {
    return machine().runtime().time();
}
FarPtr farmalloc(std::uint32_t bytes) {
    return machine().runtime().farmalloc(bytes);
}
void farfree(FarPtr p) {
    machine().runtime().farfree(p);
}

}  // namespace pc

// What program code may call: the PC as a DOS program sees it. Ports, memory by segment
// and offset, the interrupt flag and vectors, and the BIOS, DOS and run-time services.
// Every call reaches the running machine (pc::machine()); time passes only in these calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dos.h"
#include "platform/far_pointer.h"

namespace pc {

using Isr = void (*)();

// --- ports ---
std::uint8_t inportb(std::uint16_t port);
void outportb(std::uint16_t port, std::uint8_t value);
// A 16-bit OUT: low byte to the port, high byte to port + 1.
void outport(std::uint16_t port, std::uint16_t value);

// --- memory ---
std::uint8_t peekb(std::uint16_t seg, std::uint16_t off);
void pokeb(std::uint16_t seg, std::uint16_t off, std::uint8_t value);
std::uint16_t peek(std::uint16_t seg, std::uint16_t off);
void poke(std::uint16_t seg, std::uint16_t off, std::uint16_t value);
std::uint8_t peekb(FarPtr p);
void pokeb(FarPtr p, std::uint8_t value);
std::uint16_t peek(FarPtr p);
void poke(FarPtr p, std::uint16_t value);
// REP MOVSB: `count` bytes from src to dst, in increasing order (through the VGA's
// latches when both lie in the video window).
void movsb(FarPtr dst, FarPtr src, std::uint16_t count);
// Conventional memory (below the video window) as bytes: at most `size` from `p`.
std::span<std::uint8_t> far_bytes(FarPtr p, std::uint32_t size);

// --- the processor ---
void disable();
void enable();
// Halts until the next event (a busy-wait loop calls this in its body).
void idle();
// Calls a handler as an interrupt would (flags pushed, then a far call).
void call_isr(Isr handler);

// --- DOS ---
Isr getvect(int vector);
void setvect(int vector, Isr handler);
int dos_open(const std::string& path);  // -1 when it fails: dos_error() says why
DosError dos_error();                   // the error of the last DOS call that failed
int dos_read(int handle, std::span<std::uint8_t> buffer);
int dos_read_far(int handle, FarPtr buffer, std::uint16_t count);
std::int32_t dos_seek(int handle, std::int32_t offset, int whence);  // 0 set, 1 cur, 2 end
std::int32_t dos_length(int handle);
int dos_close(int handle);
// Writes `text` to the standard error handle (2), the host's: what a program says that
// is no reason to stop.
void dos_say(const std::string& text);
int findfirst(const std::string& pattern, FindRecord& record);
int findnext(FindRecord& record);

// --- BIOS ---
void bios_set_mode(std::uint8_t mode);
void bios_set_border(std::uint8_t colour);
std::uint16_t bios_read_key();  // scan << 8 | character
bool bios_key_ready();
std::uint8_t bios_shift_flags();

// --- run-time library ---
int getch();
int kbhit();
void putch(int c);
void delay(unsigned milliseconds);
void sound(unsigned hz);
void nosound();
int rand();
void srand(unsigned seed);
std::int64_t time();
FarPtr farmalloc(std::uint32_t bytes);
void farfree(FarPtr p);

}  // namespace pc

// SOUNDM: the sample layer over the card driver. The output buffer is placed inside one
// 64 KiB physical page, so that every playback from it is a single DMA block.
#include "hurdles/soundm.h"

#include "hurdles/sblaster.h"
#include "platform/pc.h"

namespace hurdles {

namespace {

constexpr std::uint32_t kBlockBytes = 4096;
constexpr std::uint32_t kBufferBytes = 2048;
constexpr std::uint32_t kPageSize = 0x10000;
constexpr std::uint8_t kOutput8Bit = 0x14;  // 8-bit single-cycle DMA output
constexpr int kCloseWaitFrames = 300;

int sb_flag = 0;  // set once at start-up from the driver's present flag

}  // namespace

pc::FarPtr sptr;
pc::FarPtr sbptr;

void init_sounds() {
    InitSB(0, 0);
    sb_flag = IsSBPresent() ? 1 : 0;
}

void close_sounds() {
    if (sb_flag) FreeSB(kCloseWaitFrames);
    sb_flag = 0;
}

void play_sound(pc::FarPtr buffer, std::uint16_t length, std::uint16_t rate, int wait) {
    if (!sb_flag) return;
    PlaySampleDMA(rate, buffer, length, kOutput8Bit);
    if (wait) {
        while (IsSampleActive()) pc::idle();
    }
}

int is_playing() {
    return IsSampleActive() ? 1 : 0;
}

void getbptr() {
    sptr = pc::farmalloc(kBlockBytes);
    sbptr = sptr;
    if (sptr.is_null()) return;
    const std::uint32_t start = sptr.linear();
    const std::uint32_t next_page = (start / kPageSize + 1) * kPageSize;
    if (next_page - start < kBufferBytes) {
        // Too little room before the page ends: the buffer starts at the next page.
        sbptr = pc::FarPtr{static_cast<std::uint16_t>(next_page >> 4), 0};
    }
}

void freebptr() {
    if (!sptr.is_null()) pc::farfree(sptr);
    sptr = {};
    sbptr = {};
}

void dtext_playing(std::uint16_t length, std::uint16_t rate) {
    if (sbptr.is_null()) return;
    play_sound(sbptr, length, rate, 0);
}

pc::FarPtr text_pointer() {
    return sbptr;
}

int SB_present() {
    return sb_flag;
}

}  // namespace hurdles

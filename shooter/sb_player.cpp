/*
 * Plays a sample as a chain of DMA blocks. sb_play starts the first block, and the card's
 * interrupt at the end of a block brings sb_irq_handler, which starts a waiting sample or else the
 * next block of the chain. sb_prio is the shared state: at 0 a new sample may start at once,
 * otherwise it is the priority being played.
 */
#include "platform/pc.h"
#include "shooter/sample_block.h"
#include "shooter/sb_dsp.h"
#include "shooter/sound_engine.h"

namespace shooter {

namespace {

namespace sb = sample_block;

// 8237 DMA controller, channel 1.
constexpr std::uint16_t kDmaAddress1 = 0x02;
constexpr std::uint16_t kDmaCount1 = 0x03;
constexpr std::uint16_t kDmaSingleMask = 0x0A;
constexpr std::uint16_t kDmaMode = 0x0B;
constexpr std::uint16_t kDmaClearFlipFlop = 0x0C;
constexpr std::uint16_t kDmaPage1 = 0x83;
constexpr std::uint8_t kMaskChannel1 = 0x05;
constexpr std::uint8_t kUnmaskChannel1 = 0x01;
constexpr std::uint8_t kSingleReadChannel1 = 0x49;  // single, increment, memory to device

constexpr std::uint8_t kTimeConstant10kHz = 156;  // 256 - 1 000 000 / 10 000

constexpr std::uint16_t kPicCommand = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;

std::uint8_t low(std::uint16_t v) {
    return static_cast<std::uint8_t>(v);
}
std::uint8_t high(std::uint16_t v) {
    return static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

void sb_start_block(pc::FarPtr block, std::uint8_t priority) {
    sb_current = block;
    dsp_write(dsp::kSetTimeConstant);
    dsp_write(kTimeConstant10kHz);

    const std::uint16_t offset = pc::peek(block + sb::kOffset);
    // The controller and the DSP take the count less one: 512 bytes are programmed as 511, and a
    // length of 0 would become 65535.
    const std::uint16_t count = static_cast<std::uint16_t>(sb::length(block) - 1);
    pc::outportb(kDmaSingleMask, kMaskChannel1);
    pc::outportb(kDmaMode, kSingleReadChannel1);
    // The cleared flip-flop makes the next address write the low byte.
    pc::outportb(kDmaClearFlipFlop, 0);
    pc::outportb(kDmaAddress1, low(offset));
    pc::outportb(kDmaAddress1, high(offset));
    pc::outportb(kDmaCount1, low(count));
    pc::outportb(kDmaCount1, high(count));
    pc::outportb(kDmaPage1, pc::peekb(block + sb::kPage));
    pc::outportb(kDmaSingleMask, kUnmaskChannel1);

    dsp_write(dsp::kDmaOutput8);
    dsp_write(low(count));
    dsp_write(high(count));

    // Priority 0 marks a later block of a chain, which takes the priority stored by sb_play.
    sb_prio = priority != 0 ? priority : sb_next_prio;
}

void sb_play(pc::FarPtr sample, std::uint8_t priority) {
    pc::disable();
    if (sb_prio != 0) {
        // Equal priority wins; the sample waits for the current block to end and replaces one
        // already waiting.
        if (sb_prio <= priority) {
            sb_next_prio = priority;
            sb_pending = sample;
        }
    } else {
        sb_next_prio = priority;
        sb_start_block(sample, priority);
    }
    pc::enable();
}

void sb_irq_handler() {
    pc::inportb(static_cast<std::uint16_t>(sb_base + dsp::kReadStatus));
    pc::outportb(kPicCommand, kEndOfInterrupt);
    pc::enable();

    sb_prio = 0;
    if (!sb_pending.is_null()) {
        sb_start_block(sb_pending, sb_next_prio);
        sb_pending = pc::FarPtr{};
    } else {
        const pc::FarPtr next = sb::next(sb_current);
        if (!next.is_null()) sb_start_block(next, 0);
    }
}

}  // namespace shooter

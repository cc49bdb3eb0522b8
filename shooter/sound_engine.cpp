/*
 * Keeps the shared sound state and routes each effect to the Sound Blaster or to the timer
 * service. load_samples comes first: it settles sb_in_use, fills samples and hooks the card's
 * interrupt. After that sound_hit and sound_miss go through play, which drops the request or
 * passes it to sb_play or timer_play. sound_shutdown gives the card's vector back.
 */
#include "shooter/sound_engine.h"

#include "common/zegar.h"
#include "platform/pc.h"
#include "shooter/config.h"
#include "shooter/sample_block.h"
#include "shooter/sb_dsp.h"
#include "shooter/sb_probe.h"

namespace shooter {

volatile std::uint8_t sound_on = 1;
std::uint16_t sb_in_use = 0;
std::uint16_t sb_base = 0;
std::uint16_t sb_irq = 0;
pc::FarPtr sb_current;
volatile std::uint8_t sb_prio = 0;
volatile std::uint8_t sb_next_prio = 0;
pc::FarPtr sb_pending;
pc::Isr sb_saved_vector = nullptr;
pc::FarPtr samples[kSampleCount];

namespace {

namespace sb = sample_block;

constexpr const char* kSampleFiles[kSampleCount] = {"expl.sam", "mon.sam", "kam.sam", "mons.sam"};

// Port 0x61: bit 0 gates timer channel 2, bit 1 passes it to the speaker.
constexpr std::uint16_t kPortB = 0x61;
constexpr std::uint8_t kSpeakerBits = 0x03;
constexpr std::uint16_t kPitControl = 0x43;
constexpr std::uint16_t kPitChannel2 = 0x42;
constexpr std::uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high, mode 3
constexpr std::uint16_t kDivisor30kHz = 39;         // 1 193 181 / 30 000

void speaker_off() {
    pc::outportb(kPortB, pc::inportb(kPortB) & static_cast<std::uint8_t>(~kSpeakerBits));
}

// Equal priority passes the test: during a 97 both 97 and 100 go on, during a 100 a 97 is dropped.
void play(int index, std::uint8_t priority) {
    if (sound_on == 0 || snd_none == 1 || sb_prio > priority) return;
    const pc::FarPtr sample = samples[index];
    if (sample.is_null()) return;  // its file was not read
    if (sb_in_use) {
        sb_play(sample, priority);
    } else if (snd_lpt || snd_speaker) {
        timer_play(sample, priority);
    }
}

}  // namespace

void load_samples() {
    sb_in_use = (snd_blaster && sb_init()) ? 1 : 0;
    for (int i = 0; i < kSampleCount; ++i) samples[i] = load_sample(kSampleFiles[i]);

    pc::outportb(kPortB, pc::inportb(kPortB) | kSpeakerBits);
    pc::outportb(kPitControl, kChannel2SquareWave);
    // 0xB6 makes the channel take two writes, low byte then high: here 39, then 0. 1 193 181 / 39
    // is about 30 594 Hz.
    pc::outportb(kPitChannel2, static_cast<std::uint8_t>(kDivisor30kHz));
    pc::outportb(kPitChannel2, static_cast<std::uint8_t>(kDivisor30kHz >> 8));
    speaker_off();

    if (sb_in_use) pc::setvect(sb_irq + 8, &sb_irq_handler);
}

void sound_hit() {
    play(kSampleExplosion, kPriorityHit);
}
void sound_miss() {
    play(kSampleMonster, kPriorityMiss);
}

// The timer service's pointers exist only once one of its modes has been installed.
void timer_play(pc::FarPtr sample, std::uint8_t priority) {
    if (probka_aktywna == nullptr || probka_adr == nullptr || probka_koniec == nullptr) return;
    const pc::FarPtr buffer = sb::buffer(sample);
    const std::uint16_t length = sb::length(sample);
    // With interrupts off, the timer interrupt cannot run between the priority test and the
    // updates and find a new start with an old end.
    pc::disable();
    if (*probka_aktywna <= priority) {
        *probka_aktywna = priority;
        probka_adr->seg = buffer.seg;
        probka_adr->off = buffer.off;
        *probka_koniec = static_cast<std::uint16_t>(buffer.off + length);
    }
    pc::enable();
}

void sound_off() {
    sound_on = 0;
    if (sb_in_use == 0) speaker_off();
}

void sound_on_again() {
    sound_on = 1;
}

// sb_prio falls to 0 from outside this loop. The vector goes back only afterwards, because the
// last block's interrupt still needs sb_irq_handler.
void sound_shutdown() {
    if (sb_in_use == 0) return;
    while (sb_prio != 0) pc::idle();
    dsp_write(dsp::kSpeakerOff);
    pc::setvect(sb_irq + 8, sb_saved_vector);
}

}  // namespace shooter

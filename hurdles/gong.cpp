// The short FM arpeggio of a success and of an unexpected key: instrument 1 on channels 0
// and 1, five notes, each held for its wait of the run-time library's delay.
#include <cstdint>

#include "hurdles/fm_driver.h"
#include "hurdles/reward.h"
#include "platform/pc.h"

namespace {

struct GongNote {
    std::uint8_t channel;
    std::uint8_t note;
    std::uint8_t on_velocity;
    unsigned wait_ms;
    std::uint8_t off_velocity;
};

constexpr GongNote kGong[] = {
    {1, 48, 64, 160, 64}, {0, 48, 80, 80, 80}, {1, 52, 64, 80, 80},
    {0, 55, 80, 80, 80},  {1, 52, 64, 80, 80},
};

}  // namespace

namespace hurdles {

void gong() {
    sbfd_program_change(0, 1);
    sbfd_program_change(1, 1);
    for (const GongNote& n : kGong) {
        sbfd_note_on(n.channel, n.note, n.on_velocity);
        pc::delay(n.wait_ms);
        sbfd_note_off(n.channel, n.note, n.off_velocity);
    }
}

}  // namespace hurdles

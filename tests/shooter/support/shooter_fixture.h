// A fresh emulated PC per test, with the shooter globals that the sound engine, the
// keyboard and the timer service keep put back to their start-up values (they belong to
// the program and outlive a machine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/zegar.h"
#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/system_port_b.h"
#include "shooter/config.h"
#include "shooter/keyboard.h"
#include "shooter/sound_engine.h"
#include "support/machine_fixture.h"

namespace shooter::testing {

inline void reset_shooter_globals() {
    data_dir[0] = '\0';   // data files in the emulated current directory
    set_program_dir("");  // and the title screen's there alone
    snd_blaster = snd_lpt = snd_speaker = snd_none = 0;
    lpt_port = 0;
    sound_on = 1;
    sb_in_use = sb_base = sb_irq = 0;
    sb_current = sb_pending = pc::FarPtr{};
    sb_prio = 0;
    sb_next_prio = 0;
    sb_saved_vector = nullptr;
    for (pc::FarPtr& s : samples) s = pc::FarPtr{};
    for (volatile std::uint8_t* flag : {&key_left, &key_right, &key_space, &key_enter, &key_esc})
        *flag = 0;
    if (probka_aktywna) *probka_aktywna = 0;
}

class ShooterTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        reset_shooter_globals();
    }
    void TearDown() override {
        reset_shooter_globals();
        MachineTest::TearDown();
    }

    // Lets `dt` of virtual time pass on the emulated PC.
    void run(pc::Time dt) { m().spend(dt); }
};

// n bytes: 0, 1, 2, ... (mod 256) from `first`.
inline std::vector<std::uint8_t> ramp(std::size_t n, std::uint8_t first = 0) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(first + i);
    return v;
}

}  // namespace shooter::testing

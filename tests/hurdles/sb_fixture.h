// A fresh emulated PC per test with the state of the card driver and the sample layer put
// back to their start-up values (they are program globals and outlive a machine), and
// helpers to read the interrupt controllers and the vector table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hurdles/sblaster.h"
#include "hurdles/soundm.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/machine_fixture.h"

namespace hurdles::testing {

inline void reset_sound_globals() {
    _SBPort = 0;
    _SBPresentFlag = 0;
    _SBirqNo = 999;
    _oldPort21 = 0;
    _oldPortA1 = 0;
    _oldIrqVect = nullptr;
    _Master_IC = 0;
    MaskInterrupt = 0;
    _SampleActive = 0;
    _SampleDataLen = 0;
    _SampleDataAddr = 0;
    _SampleDataCompression = 0;
    _SampleDirection = 0;
    sptr = {};
    sbptr = {};
    close_sounds();  // clears the sample layer's flag (the driver is not present)
}

class SbTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        reset_sound_globals();
    }
    void TearDown() override {
        reset_sound_globals();
        MachineTest::TearDown();
    }

    // A new machine with the card at `port` on ISA interrupt `irq`, or with no card.
    void boot_card(std::uint16_t port, int irq) {
        boot([&](pc::MachineConfig& c) {
            c.sb_port = port;
            c.sb_irq = irq;
        });
        reset_sound_globals();
    }
    void boot_without_card() {
        boot([](pc::MachineConfig& c) { c.sb_present = false; });
        reset_sound_globals();
    }

    std::uint8_t master_mask() { return m().pic().mask(0); }
    std::uint8_t slave_mask() { return m().pic().mask(1); }

    // The raw far pointer stored for vector `n` in the table at 0000:0000.
    std::uint32_t vector_entry(int n) {
        return m().memory().read32(static_cast<std::uint32_t>(n) * 4);
    }

    // Lets virtual time pass until no sample plays, at most `limit`; true if it ended.
    bool wait_until_quiet(pc::Time limit = 2 * pc::kSecond) {
        const pc::Time end = m().now() + limit;
        while (IsSampleActive() && m().now() < end) m().spend(pc::kMillisecond);
        return IsSampleActive() == 0;
    }

    // `count` bytes of a ramp written at `where`.
    void write_ramp(pc::FarPtr where, std::uint16_t count, std::uint8_t first = 0x40) {
        for (std::uint16_t i = 0; i < count; ++i)
            m().write8(where.linear() + i, static_cast<std::uint8_t>(first + i));
    }
};

// The vector of interrupt line n as the PC/AT's controllers send it.
inline int line_vector(int line) {
    return line < 8 ? line + 8 : line + 0x68;
}

}  // namespace hurdles::testing

/*
 * Checks how options, a host clock value and a directory become a machine configuration, and that
 * saved interrupt vectors can be put back after a program has replaced them. The configuration
 * tests need no machine. The vector test runs on the fixture's machine and proves the restore
 * twice, by the exit report and by a running tick count.
 */
#include "host/core/machine_setup.h"

#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/machine.h"
#include "support/machine_fixture.h"

namespace pc::host {
namespace {

TEST(MachineSetup, OptionsBuildTheConfiguration) {
    Options o;
    MachineConfig c = machine_config(o, 1'234'567, "/some/dir");
    EXPECT_EQ(c.boot_unix_seconds, 1'234'567);  // the host's clock without --seed
    EXPECT_EQ(c.current_dir, "/some/dir");
    EXPECT_TRUE(c.sb_present);
    EXPECT_EQ(c.sb_port, 0x220);
    EXPECT_EQ(c.sb_irq, 7);
    EXPECT_EQ(c.lpt1, 0x378);
    EXPECT_EQ(c.lpt2, 0);

    // The clock argument stays 1'234'567, so only the seed can make the boot time 1.
    o.seed = 1;
    o.sb_present = false;
    o.sb_port = 0x240;
    o.sb_irq = 5;
    o.lpt1 = 0x278;
    o.lpt2 = 0x3BC;
    c = machine_config(o, 1'234'567, ".");
    EXPECT_EQ(c.boot_unix_seconds, 1);
    EXPECT_FALSE(c.sb_present);
    EXPECT_EQ(c.sb_port, 0x240);
    EXPECT_EQ(c.sb_irq, 5);
    EXPECT_EQ(c.lpt1, 0x278);
    EXPECT_EQ(c.lpt2, 0x3BC);
}

// Does nothing, so the tick count stands still while vector 0x08 points here.
void program_timer() {}
void program_keyboard() {}

class PowerOnVectorsTest : public pc::testing::MachineTest {};

TEST_F(PowerOnVectorsTest, RestorePutsBackEveryVectorAProgramReplaced) {
    // Must be built before the first set_vector, or it would save the program's handlers.
    const PowerOnVectors saved(m());
    ASSERT_TRUE(m().exit_report().vectors_replaced.empty());
    m().set_vector(0x08, &program_timer);
    m().set_vector(0x09, &program_keyboard);
    m().set_vector(0x0F, &program_keyboard);
    ASSERT_EQ(m().exit_report().vectors_replaced, (std::vector<int>{0x08, 0x09, 0x0F}));
    saved.restore(m());
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
    // The BIOS timer handler runs again: the tick count advances.
    const std::uint32_t ticks = m().memory().read32(bda::kTickCount);
    m().spend(200 * kMillisecond);
    EXPECT_GT(m().memory().read32(bda::kTickCount), ticks);
}

}  // namespace
}  // namespace pc::host

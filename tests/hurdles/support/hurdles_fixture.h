// A fresh emulated PC in mode 0x12 with the staged data files of hurdles in its current
// directory, the program's globals back at their start values, and a frame hook that
// calls a test's function at every vertical retrace (a key pressed there reaches the
// program as a child's press would).
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "common/klaw.h"
#include "common/rgb.h"
#include "common/text.h"
#include "hurdles/frame.h"
#include "hurdles/options.h"
#include "hurdles/rounds.h"
#include "hurdles/sample_set.h"
#include "hurdles/screen.h"
#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "support/frame_calls.h"
#include "support/program_fixture.h"

namespace hurdles::testing {

using namespace pc::testing::scan_codes;
using pc::testing::speaker_on;

class HurdlesTest : public pc::testing::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        reset_globals();
        copy_run_dir();
        start_display();
    }
    // A machine without a Sound Blaster (every sound on the speaker).
    void boot_without_card() {
        boot([](pc::MachineConfig& c) { c.sb_present = false; });
        copy_run_dir();
        start_display();
    }
    void copy_run_dir() {
        for (const auto& entry : std::filesystem::directory_iterator(PC_RUN_DIR)) {
            const auto name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "hurdles" && name != "shooter" &&
                name != "crates")
                std::filesystem::copy_file(entry.path(), dir() / name,
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }
    static void reset_globals() {
        rodzaj = 0;
        tempo = 1;
        ilemin = 2;
        ilemax = 7;
        jestg = 1;
        jestd = 1;
        std::fill(std::begin(pozycje), std::end(pozycje), std::int16_t{0});
        std::fill(std::begin(pozycje_old), std::end(pozycje_old), std::int16_t{0});
        std::fill(std::begin(plotpoz), std::end(plotpoz), std::int16_t{0});
        std::fill(std::begin(ptytab), std::end(ptytab), std::int16_t{0});
        ludpoz = ludpozg = ludpozd = lastpoz = torpoz = 0;
        ilep = lpvis = fpvis = 0;
        sb_jest = 0;
        NSounds = 0;
        NrSound = 0;
        esc = 0;
        spacja = 0;
        std::memset(bufor, 0, sizeof bufor);
    }
    void press_space() { m().keyboard().key_down(kScanSpace, false); }
    void release_space() { m().keyboard().key_up(kScanSpace, false); }
};

// The game screen as a round starts: a machine without a Sound Blaster, the globals at
// their start values, the hidden page built and the tracks drawn.
class GameScreenTest : public HurdlesTest {
  protected:
    void SetUp() override {
        HurdlesTest::SetUp();
        boot_without_card();
        reset_globals();
        screen_virtual();
        ekran_g();
    }
};

}  // namespace hurdles::testing

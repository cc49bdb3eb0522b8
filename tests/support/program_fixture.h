// What the game tests of hurdles and crates share: a fresh emulated PC whose display frames
// call a test's function (a key pressed there reaches the program as a child's press
// would), the video mode the programs start in, and keys typed ahead into the BIOS buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/pc.h"
#include "support/frame_calls.h"
#include "support/machine_fixture.h"

namespace pc::testing {

// Set-1 scan codes of the keys the tests press.
namespace scan_codes {
inline constexpr std::uint8_t kScanEsc = 0x01;
inline constexpr std::uint8_t kScanEnter = 0x1C;
inline constexpr std::uint8_t kScanSpace = 0x39;
inline constexpr std::uint8_t kScanA = 0x1E;
inline constexpr std::uint8_t kScanS = 0x1F;
inline constexpr std::uint8_t kScanUp = 0x48;  // grey keys: 0xE0 first
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanDown = 0x50;
}  // namespace scan_codes

class ProgramTest : public MachineTest {
  protected:
    void TearDown() override {
        m().set_host(nullptr);
        MachineTest::TearDown();
    }
    // Hooks the display frames of the machine and sets video mode 0x12, as the programs
    // start; again after every boot.
    void start_display() {
        m().set_host(&hooks_);
        pc::bios_set_mode(0x12);
    }
    // Keys typed ahead into the BIOS buffer, read later by the program.
    void type(std::initializer_list<std::uint8_t> scans) {
        using namespace scan_codes;
        for (std::uint8_t scan : scans) {
            const bool grey =
                scan == kScanUp || scan == kScanDown || scan == kScanLeft || scan == kScanRight;
            tap(scan, grey, 20 * pc::kMillisecond);
        }
    }
    // Calls `f` at every display frame from now on (nothing when empty).
    void every_frame(std::function<void(pc::Time)> f) { hooks_.each_frame = std::move(f); }
    long frames() const { return hooks_.frames; }

  private:
    FrameCalls hooks_;
};

}  // namespace pc::testing

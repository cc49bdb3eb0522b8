// A fresh emulated PC in mode 0x12 for the frame, round and tune tests of crates: the
// fonts of the staged run directory, figure-set and people files of our own making in the
// current directory, the program's globals back at their start values, and a frame hook
// that calls a test's function at every vertical retrace (a key pressed there reaches the
// program as a child's press would).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/klaw.h"
#include "common/rgb.h"
#include "common/text.h"
#include "common/zegar.h"
#include "crates/ekran.h"
#include "crates/frame.h"
#include "crates/muzyka.h"
#include "crates/rounds.h"
#include "platform/audio_devices.h"
#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "platform/pc_speaker.h"
#include "platform/vga.h"
#include "support/frame_calls.h"
#include "support/machine_fixture.h"

namespace crates::testing {

// Set-1 scan codes.
inline constexpr std::uint8_t kScanEsc = 0x01;
inline constexpr std::uint8_t kScanEnter = 0x1C;
inline constexpr std::uint8_t kScanSpace = 0x39;
inline constexpr std::uint8_t kScanA = 0x1E;
inline constexpr std::uint8_t kScanS = 0x1F;
inline constexpr std::uint8_t kScanUp = 0x48;  // grey keys: 0xE0 first
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanDown = 0x50;

inline constexpr std::uint8_t kSky = 11;
inline constexpr std::uint8_t kBoardColour = 1;  // figures on the boards
inline constexpr std::uint8_t kPanel = 14;
inline constexpr std::uint8_t kBoardEdge = 6;
inline constexpr std::uint8_t kCrateFrame = 8;

using pc::testing::heard_hz;

// Row r of figure k in our files: never empty, different for every figure.
inline std::uint32_t figure_row(int k, int r) {
    std::uint32_t v = static_cast<std::uint32_t>(k * 26 + r + 1) * 2654435761u;
    return v | 0x00100800u;
}

using pc::testing::FrameCalls;

class CratesTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        prepare();
    }
    void TearDown() override {
        m().set_host(nullptr);
        MachineTest::TearDown();
    }
    // Everything a fresh machine needs: files, globals, the hook and mode 0x12.
    void prepare() {
        reset_globals();
        write_data_files();
        m().set_host(&hooks_);
        pc::bios_set_mode(0x12);
    }
    void write_data_files() {
        for (const char* name : {"font24.2kf", "e14x8.fon", "Z.BIN"})
            std::filesystem::copy_file(std::filesystem::path(PC_RUN_DIR) / name, dir() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        for (const FigureSet& set : kFigureSets) {
            std::vector<std::uint8_t> bytes;
            for (int k = 0; k < set.figures; ++k)
                for (int r = 0; r < kFigureRows; ++r)
                    for (int i = 0; i < 4; ++i)
                        bytes.push_back(
                            static_cast<std::uint8_t>(figure_row(k, r) >> (24 - 8 * i)));
            write_file(set.file, bytes);
        }
        std::vector<std::uint8_t> people(kPeopleBytes, 0);
        for (int i = 0; i < kPeopleLayer; ++i) people[kPeopleLayer + i] = 0x3C;  // white
        write_file(kPeopleFile, people);
    }
    static void reset_globals() {
        rodzaj = 0;
        tempo = 0;
        ilprob = 1;
        stage = Stage::kStarting;
        esc = 0;
        spacja = 0;
        soundkey = 1;
        std::memset(bufor, 0, sizeof bufor);
        std::fill(std::begin(ctab), std::end(ctab), std::int16_t{0});
        std::fill(std::begin(flud), std::end(flud), std::int16_t{0});
        std::fill(std::begin(cok), std::end(cok), std::int16_t{0});
        std::fill(std::begin(historia), std::end(historia), std::int16_t{-1});
        nrwer = 0;
        krok = 1;
        runda = Runda{};
        lot = Lot{};
        mod = 2;
        init_music();
    }

    // Keys typed ahead into the BIOS buffer, read later by the program.
    void type(std::initializer_list<std::uint8_t> scans) {
        for (std::uint8_t scan : scans) {
            const bool grey =
                scan == kScanUp || scan == kScanDown || scan == kScanLeft || scan == kScanRight;
            tap(scan, grey, 20 * pc::kMillisecond);
        }
    }
    // Calls `f` at every display frame from now on (nothing when empty).
    void every_frame(std::function<void(pc::Time)> f) { hooks_.each_frame = std::move(f); }
    // No more calls; a key a hook left held goes up (else it would repeat into what the
    // test does next).
    void stop_hook() {
        hooks_.each_frame = nullptr;
        for (std::uint8_t scan : {kScanSpace, kScanEsc, kScanA, kScanS})
            if (m().keyboard().held(scan)) key_up(scan);
    }
    long frames() const { return hooks_.frames; }
    void key_down(std::uint8_t scan) { m().keyboard().key_down(scan, false); }
    void key_up(std::uint8_t scan) { m().keyboard().key_up(scan, false); }

    std::uint8_t pixel(int x, int y) { return m().vga().pixel(x, y); }
    // How many pixels of the rectangle have `colour`.
    int count_colour(int x0, int y0, int x1, int y1, std::uint8_t colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += pixel(x, y) == colour;
        return n;
    }
    int tone() { return m().audio().speaker().tone_hz(); }
    std::string log_since(std::size_t from) { return m().log().captured().substr(from); }
    static long count_of(const std::string& text, const std::string& words) {
        long n = 0;
        for (auto at = text.find(words); at != std::string::npos; at = text.find(words, at + 1))
            ++n;
        return n;
    }

  private:
    FrameCalls hooks_;
};

}  // namespace crates::testing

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
#include "support/program_fixture.h"

namespace crates::testing {

using namespace pc::testing::scan_codes;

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

class CratesTest : public pc::testing::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        prepare();
    }
    // Everything a fresh machine needs: files, globals, the hook and mode 0x12.
    void prepare() {
        reset_globals();
        write_data_files();
        start_display();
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

    // No more calls; a key a hook left held goes up (else it would repeat into what the
    // test does next).
    void stop_hook() {
        every_frame(nullptr);
        for (std::uint8_t scan : {kScanSpace, kScanEsc, kScanA, kScanS})
            if (m().keyboard().held(scan)) key_up(scan);
    }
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
};

}  // namespace crates::testing

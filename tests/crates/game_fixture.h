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
#include "support/log_lines.h"
#include "support/program_fixture.h"

namespace crates::testing {

using namespace pc::testing::scan_codes;

inline constexpr std::uint8_t kSky = 11;
inline constexpr std::uint8_t kBoardColour = 1;  // figures on the boards
inline constexpr std::uint8_t kPanel = 14;
inline constexpr std::uint8_t kBoardEdge = 6;
inline constexpr std::uint8_t kCrateFrame = 8;

using pc::testing::count_lines;
using pc::testing::heard_hz;

// Row r of figure k in our files: never empty, different for every figure.
inline std::uint32_t figure_row(int k, int r) {
    std::uint32_t v = static_cast<std::uint32_t>(k * 26 + r + 1) * 2654435761u;
    return v | 0x00100800u;
}

// What only the rounds of each game kind do, as the game's rules give them: the figure
// file shown, the number of boards, the figures e a crate can show with the kind each one
// is (e / drawings; in STRZAMKI arrow e - 4 * the round's set), and whether crates of
// kinds on no board are sent.
struct KindRules {
    const char* name;
    const char* file;
    int boards;
    int first_e, last_e;
    int drawings;
    bool off_board;
};
inline constexpr KindRules kKindRules[kKinds] = {
    {"FIGURY 1", "plamoty.bin", 6, 0, 17, 3, false},
    {"FIGURY 2", "plamoty.bin", 6, 18, 35, 3, false},
    {"FIGURY 3", "plamoty.bin", 6, 0, 35, 3, true},
    {"SYMBOLE", "symbole.bin", 6, 0, 35, 1, true},
    {"CYFRY", "drobaty.bin", 6, 0, 39, 4, true},
    {"STRZAMKI", "strzamki.bin", 4, 0, 35, 1, false},
};

// A crate the helicopter brought: its figure and kind as the game chose them, the arrow
// set of the round, and whether its kind (by the rules) lay on one of the boards.
struct SentCrate {
    int e, kind, set;
    bool on_board;
};

// The crate flying now, when the helicopter has just brought it (its first pass).
inline SentCrate crate_now(int kind) {
    const KindRules& rules = kKindRules[kind];
    const int k = kind == kStrzamki ? lot.e - 4 * nrwer : lot.e / rules.drawings;
    bool on_board = kind == kStrzamki && k >= 0 && k < 4;
    for (int s = 0; s < rules.boards && kind != kStrzamki; ++s) on_board |= ctab[s] == k;
    return {lot.e, lot.kind, nrwer, on_board};
}

// The crates of a game kind's rounds follow its rules: figures of its range and their
// kinds; crates of kinds on no board exactly in the kinds that send them; in SYMBOLE, no
// symbol again before eight others.
inline void expect_crates_of_kind(int kind, const std::vector<SentCrate>& crates) {
    const KindRules& rules = kKindRules[kind];
    SCOPED_TRACE(rules.name);
    ASSERT_FALSE(crates.empty());
    long off_board = 0;
    for (std::size_t i = 0; i < crates.size(); ++i) {
        const SentCrate& c = crates[i];
        SCOPED_TRACE("crate " + std::to_string(i) + ", figure " + std::to_string(c.e));
        if (kind == kStrzamki) {
            EXPECT_GE(c.e, 4 * c.set);
            EXPECT_LE(c.e, 4 * c.set + 3);
            EXPECT_EQ(c.kind, c.e - 4 * c.set);
        } else {
            EXPECT_GE(c.e, rules.first_e);
            EXPECT_LE(c.e, rules.last_e);
            EXPECT_EQ(c.kind, c.e / rules.drawings);
        }
        off_board += c.on_board ? 0 : 1;
        if (kind == kSymbole) {
            for (std::size_t j = i + 1; j < crates.size() && j <= i + 8; ++j) {
                EXPECT_NE(crates[j].e, c.e) << "again after " << j - i - 1 << " others";
            }
        }
    }
    if (rules.off_board) {
        EXPECT_GT(off_board, 0) << "crates of kinds on no board come";
    } else {
        EXPECT_EQ(off_board, 0) << "every crate finds its board";
    }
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
};

}  // namespace crates::testing

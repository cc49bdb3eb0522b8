// A fresh emulated PC in mode 0x12 for the scenery and sprite tests of crates: figure-set
// and people files of our own making in the current directory (every byte different, so
// that a shifted or misplaced copy shows), and a model of the hidden page built from the
// pixel description of its layout, not from the program's tables.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "common/display_fixture.h"
#include "common/klaw.h"
#include "common/zegar.h"
#include "crates/ekran.h"
#include "crates/htab.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/vga.h"

namespace crates::testing {

inline constexpr int kWidth = 640;
inline constexpr std::uint8_t kSky = 11;
inline constexpr std::uint8_t kGrey = 8;
inline constexpr std::uint8_t kWhite = 15;
inline constexpr std::uint8_t kPath = 6;
inline constexpr std::array<std::uint8_t, 6> kCrateFigureColours = {3, 6, 9, 2, 12, 13};

// Byte i of row r of figure k of set `set` in our files: scattered bits, different for
// every figure, row and byte. Row 0 reaches both outer pixels of the 32-pixel box.
inline std::uint8_t figure_byte(int set, int k, int r, int i) {
    std::uint32_t v =
        static_cast<std::uint32_t>((set * 41 + k) * 26 + r) * 4u + static_cast<std::uint32_t>(i);
    v = (v + 0x9E37u) * 2654435761u;
    auto b = static_cast<std::uint8_t>(v >> 24);
    if (r == 0 && i == 0) b |= 0x80;
    if (r == 0 && i == 3) b |= 0x01;
    return b;
}
inline bool figure_pixel(int set, int k, int r, int px) {
    return (figure_byte(set, k, r, px / 8) >> (7 - px % 8)) & 1;
}
inline std::vector<std::uint8_t> figure_file(int set, int figures) {
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < figures; ++k)
        for (int r = 0; r < kFigureRows; ++r)
            for (int i = 0; i < 4; ++i) bytes.push_back(figure_byte(set, k, r, i));
    return bytes;
}

// Byte b of row r of people layer `layer`: the layers overlap, so the order shows.
inline std::uint8_t people_byte(int layer, int r, int b) {
    std::uint32_t v = static_cast<std::uint32_t>((layer * 32 + r) * 50 + b);
    v = (v + 0x51EDu) * 2246822519u;
    return static_cast<std::uint8_t>(v >> 24);
}
inline std::vector<std::uint8_t> people_file() {
    std::vector<std::uint8_t> bytes;
    for (int layer = 0; layer < 3; ++layer)
        for (int r = 0; r < kPeopleRows; ++r)
            for (int b = 0; b < kPeopleRowBytes; ++b) bytes.push_back(people_byte(layer, r, b));
    return bytes;
}
// The colour of pose p's pixel (px 0-39, row r) with the ground under it, or -1 where no
// layer paints it.
inline int pose_colour(int p, int px, int r) {
    int colour = -1;
    for (int layer = 0; layer < 3; ++layer)
        if ((people_byte(layer, r, 5 * p + px / 8) >> (7 - px % 8)) & 1)
            colour = kPeopleColours[static_cast<std::size_t>(layer)];
    return colour;
}
// The path pattern: colour 6 on the second pixel of every pair on even rows (rows of
// 0x55 first), on the first on odd rows, over sky.
inline std::uint8_t ground(int x, int row) {
    return (x + row) % 2 == 1 ? kPath : kSky;
}

inline bool helicopter_pixel(int image, int px, int r) {
    return (htab[(image * kHelicopterRows + r) * kHelicopterBytes + px / 8] >> (7 - px % 8)) & 1;
}

// The crate's own pixels, row 0-31, at pixel q from its left frame line (0-31); -1 where
// the crate shows sky. Rows 3-28 hold the figure over the white panel.
inline int crate_frame_colour(int row, int q) {
    switch (row) {
        case 0:
        case 31:
            return kGrey;
        case 1:
            return q == 0 || q == 31 ? kGrey : -1;
        case 30:
            return q == 1 ? -1 : kGrey;
        default:
            if (q == 0 || q >= 30) return kGrey;
            return q == 1 ? -1 : kWhite;
    }
}

// What the hidden page must hold after ekran_wirtualny of `set` with our files, the
// figures painted in `colours` (figure k in colours[k]).
inline std::vector<std::uint8_t> hidden_page_model(int set,
                                                   const std::vector<std::uint8_t>& colours) {
    const int figures = kFigureSets[static_cast<std::size_t>(set)].figures;
    std::vector<std::uint8_t> page(static_cast<std::size_t>(kWidth) * kHiddenRows, kSky);
    auto at = [&](int x, int h) -> std::uint8_t& {
        return page[static_cast<std::size_t>(h) * kWidth + static_cast<std::size_t>(x)];
    };
    for (int image = 0; image < 8; ++image)
        for (int r = 0; r < 22; ++r)
            for (int px = 0; px < 64; ++px)
                if (helicopter_pixel(image, px, r)) at(64 * image + px, r) = 0;
    // Figure cells: the panel row in all 16 copies, the figure 2 (j + 1) pixels in.
    for (int cell_row = 0; cell_row < 10; ++cell_row)
        for (int r = 0; r < 26; ++r) {
            const int h = 22 + 26 * cell_row + r;
            for (int copy = 0; copy < 16; ++copy) {
                const int j = copy % 4;
                const int s = 2 * j + 2;
                for (int q = 0; q < 32; ++q) {
                    const int c = crate_frame_colour(2, q);
                    if (c >= 0) at(40 * copy + s + q, h) = static_cast<std::uint8_t>(c);
                }
                const int k = 4 * cell_row + copy / 4;
                if (k >= figures) continue;
                for (int px = 0; px < 32; ++px)
                    if (figure_pixel(set, k, r, px))
                        at(40 * copy + s + px, h) = colours[static_cast<std::size_t>(k)];
            }
        }
    for (int r = 0; r < 32; ++r)
        for (int x = 0; x < kWidth; ++x) {
            const int pose = x / 40;
            const int c = pose < 10 ? pose_colour(pose, x % 40, r) : -1;
            at(x, 282 + r) = c >= 0 ? static_cast<std::uint8_t>(c) : ground(x, 282 + r);
        }
    const int frame_rows[6] = {0, 1, 2, 29, 30, 31};  // hidden rows 332-337
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            for (int q = 0; q < 32; ++q) {
                const int c = crate_frame_colour(frame_rows[i], q);
                if (c >= 0) at(40 * j + 2 * j + 2 + q, 332 + i) = static_cast<std::uint8_t>(c);
            }
    return page;
}

class EkranTest : public display_test::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::memset(f0tab, 0, sizeof f0tab);
        std::memset(ltab, 0, sizeof ltab);
        esc = 0;
        spacja = 0;
        soundkey = 1;
        licznik_przerwan = 0;
        faza_wyswietlania = 0;
        dlugosc_cyklu_wyswietlania = 0;
        for (int set = 0; set < 4; ++set) {
            auto bytes = figure_file(set, kFigureSets[static_cast<std::size_t>(set)].figures);
            bytes.insert(bytes.end(), 300, 0xEE);  // never read
            write_file(kFigureSets[static_cast<std::size_t>(set)].file, bytes);
        }
        write_file(kPeopleFile, people_file());
    }

    std::uint8_t hidden_pixel(int x, int h) { return vga().pixel(x, kHiddenRowOffset + h); }

    // Builds the hidden page of `set` after seeding the random source with `seed`; returns
    // the colour each figure must have, the run-time library's draws in figure order.
    std::vector<std::uint8_t> build_hidden_page(int set, unsigned seed = 7) {
        pc::srand(seed);
        std::vector<std::uint8_t> colours;
        for (int k = 0; k < kFigureSets[static_cast<std::size_t>(set)].figures; ++k)
            colours.push_back(
                kCrateFigureColours[static_cast<std::size_t>(pc::rand()) * 6 / 32768]);
        pc::srand(seed);
        ludplik();
        ekran_wirtualny(set);
        return colours;
    }

    // The visible rows y0-y1 as colour numbers.
    std::vector<std::uint8_t> screen_rows(int y0, int y1) {
        std::vector<std::uint8_t> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < kWidth; ++x) out.push_back(vga().pixel(x, y));
        return out;
    }
};

// Calls a test's function once a display frame, `offset` after the start of each
// vertical retrace (a key pressed there reaches the program as a child's press would).
class EveryFrame {
  public:
    EveryFrame(pc::Machine& m, std::function<void(pc::Time)> f, pc::Time offset = 0)
        : m_(m), f_(std::move(f)), offset_(offset) {
        slot_ = m_.scheduler().add_slot(&EveryFrame::on_due, this);
        schedule_after(m_.now());
    }
    ~EveryFrame() { m_.scheduler().cancel(slot_); }
    EveryFrame(const EveryFrame&) = delete;
    EveryFrame& operator=(const EveryFrame&) = delete;

    long frames = 0;  // calls so far

  private:
    static void on_due(void* self, pc::Time when) {
        auto* e = static_cast<EveryFrame*>(self);
        ++e->frames;
        e->f_(when);
        e->schedule_after(when);
    }
    void schedule_after(pc::Time t) {
        std::int64_t f = pc::Vga::frame_at(t);
        while (pc::Vga::retrace_start(f) + offset_ <= t) ++f;
        m_.scheduler().schedule(slot_, pc::Vga::retrace_start(f) + offset_);
    }

    pc::Machine& m_;
    std::function<void(pc::Time)> f_;
    pc::Time offset_;
    int slot_ = -1;
};

}  // namespace crates::testing

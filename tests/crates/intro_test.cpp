// The intro over the title scene: the timer service and the keyboard handler installed for
// it and removed after it, Space and Esc ending it alike within a frame step, the title
// letters dropped one every 20 steps on three flights, and the people's walk and waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/klaw.h"
#include "common/text.h"
#include "common/zegar.h"
#include "crates/ekran.h"
#include "ekran_fixture.h"
#include "platform/keyboard_controller.h"
#include "platform/pit8253.h"
#include "platform/vga.h"

namespace {

using namespace crates;
using namespace crates::testing;
using pc::Time;

constexpr std::uint8_t kScanEsc = 0x01;
constexpr std::uint8_t kScanSpace = 0x39;

// Where each of the 22 title letters is written: pixel, reference row, second colour.
struct Letter {
    int x, y;
    std::uint8_t colour2;
};
std::vector<Letter> title_letters() {
    std::vector<Letter> letters;
    for (int d = 0; d < 7; ++d)
        letters.push_back({d == 0 ? 192 : d == 1 ? 230 : 40 * d + 180, 83, 4});
    for (int d = 0; d < 7; ++d) letters.push_back({40 * d + 184, 163, 5});
    for (int d = 0; d < 8; ++d) letters.push_back({d < 2 ? 40 * d + 172 : 40 * d + 160, 243, 1});
    return letters;
}
// The step of the intro (counted from 0) at which each letter is written: the helicopter
// starts each flight at -25, moves one unit a step and flies 346 steps.
std::vector<int> letter_steps() {
    std::vector<int> steps;
    for (int d = 0; d < 7; ++d) steps.push_back(135 + 20 * d);
    for (int d = 0; d < 7; ++d) steps.push_back(346 + 135 + 20 * d);
    for (int d = 0; d < 8; ++d) steps.push_back(692 + 125 + 20 * d);
    return steps;
}

struct Person {
    int pose, column;
    bool operator==(const Person&) const = default;
};

class IntroTest : public EkranTest {
  protected:
    void SetUp() override {
        EkranTest::SetUp();
        // Every capital a 1 x 1 glyph: layer 1 at the glyph's pixel, layer 2 beside it.
        auto font = display_test::Font2kImage::complete();
        for (char c = 'A'; c <= 'Z'; ++c)
            font.add(static_cast<std::uint8_t>(c), {1, 1, 1, 9, {0x80}, {0x40}});
        font.install();
        // People whose poses keep their outer bytes clear, so that each can be found.
        auto people = people_file();
        for (std::size_t i = 0; i < people.size(); ++i)
            if (i % 5 == 0 || i % 5 == 4) people[i] = 0;
        write_file(kPeopleFile, people);
        bios_timer_ = m().get_vector(8);
        bios_keyboard_ = m().get_vector(9);
        // The title scene as the frame builds it.
        ludplik();
        ekran_wirtualny(0);
        ekran_gry(7);
        ludek(0, 8);
        ludek(8, 75);
    }

    bool letter_shown(const Letter& l) {
        return vga().pixel(l.x, l.y - 1) == 14 && vga().pixel(l.x + 1, l.y - 1) == l.colour2;
    }
    // The poses on the path, left to right: a pose is found where the path rows hold its
    // 5 x 32 bytes from the hidden page, in all four planes.
    std::vector<Person> people_on_path() {
        std::vector<Person> found;
        for (int b = 0; b + 5 <= 80; ++b)
            for (int p = 0; p < 10; ++p) {
                bool same = true;
                for (int r = 0; r < 32 && same; ++r)
                    for (int i = 0; i < 5 && same; ++i)
                        for (int plane = 0; plane < 4 && same; ++plane)
                            same =
                                vga().plane_byte(
                                    plane, static_cast<std::uint16_t>((380 + r) * 80 + b + i)) ==
                                vga().plane_byte(
                                    plane, static_cast<std::uint16_t>((762 + r) * 80 + 5 * p + i));
                if (same) found.push_back({p, b});
            }
        return found;
    }

    pc::Isr bios_timer_ = nullptr;
    pc::Isr bios_keyboard_ = nullptr;
};

// What one run of the intro ended with when a key was pressed at a frame.
struct Ending {
    Time pressed = -1, returned = -1;
    std::uint64_t picture = 0;
    std::vector<std::uint32_t> divisors_during;
    bool handlers_installed_during = true;
};

TEST_F(IntroTest, EscEndsTheIntroExactlyAsSpaceWithinAStepAndPutsTheMachineBack) {
    std::optional<Ending> first;
    for (const std::uint8_t key : {kScanSpace, kScanEsc}) {
        SCOPED_TRACE(key == kScanSpace ? "Space" : "Esc");
        SetUp();  // a fresh machine for each key
        Ending e;
        {
            EveryFrame frames(m(), [&](Time now) {
                e.divisors_during.push_back(m().pit().divisor0());
                // The timer service from the start; the keyboard handler once the frame
                // has been measured.
                e.handlers_installed_during &= m().get_vector(8) != bios_timer_;
                if (frames.frames == 300)
                    e.handlers_installed_during &= m().get_vector(9) != bios_keyboard_;
                if (frames.frames == 300) {
                    m().keyboard().key_down(key, false);
                    e.pressed = now;
                }
                if (frames.frames == 302) m().keyboard().key_up(key, false);
                // Should the key go unseen, Space ends the intro (too late for the test).
                if (frames.frames == 400) m().keyboard().key_down(kScanSpace, false);
            });
            wstep();
            e.returned = m().now();
        }
        ASSERT_GE(e.pressed, 0);
        const double frame =
            static_cast<double>(pc::Vga::retrace_start(1) - pc::Vga::retrace_start(0));
        EXPECT_GT(e.returned, e.pressed);
        EXPECT_LE(static_cast<double>(e.returned - e.pressed),
                  frame + static_cast<double>(pc::kMillisecond));

        // The timer ran at 1 193 182 / 117 Hz with both handlers in place, and both are
        // gone again with the timer back at its rate and the speaker silent.
        EXPECT_TRUE(e.handlers_installed_during);
        for (std::uint32_t d : e.divisors_during) ASSERT_EQ(d, 117u);
        EXPECT_EQ(m().pit().divisor0(), 0xFBA6u);
        EXPECT_EQ(m().get_vector(8), bios_timer_);
        EXPECT_EQ(m().get_vector(9), bios_keyboard_);
        const pc::ExitReport report = m().exit_report();
        EXPECT_FALSE(report.has_errors());
        EXPECT_FALSE(report.speaker_sounding);

        // The first word stays written; the second had not begun.
        const auto letters = title_letters();
        for (std::size_t i = 0; i < letters.size(); ++i)
            EXPECT_EQ(letter_shown(letters[i]), i < 7) << "letter " << i;

        e.picture = vga().state_hash();
        if (!first) {
            first = e;
        } else {
            EXPECT_EQ(e.returned, first->returned);
            EXPECT_EQ(e.picture, first->picture);
        }
    }
}

TEST_F(IntroTest, TheHelicopterWritesTheThreeWordsALetterEvery20Steps) {
    const auto letters = title_letters();
    std::vector<long> seen_at(letters.size(), -1);
    bool in_order = true;
    {
        EveryFrame frames(m(), [&](Time) {
            for (std::size_t i = 0; i < letters.size(); ++i) {
                const bool shown = letter_shown(letters[i]);
                if (shown && seen_at[i] < 0) seen_at[i] = frames.frames;
                // Letters come in order and never go away.
                if (shown != (seen_at[i] >= 0)) in_order = false;
                if (shown && i > 0 && seen_at[i - 1] < 0) in_order = false;
            }
            if (frames.frames == 1080) m().keyboard().key_down(kScanSpace, false);
        });
        wstep();
    }
    EXPECT_TRUE(in_order);
    const auto steps = letter_steps();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(seen_at[i], 0);
        EXPECT_TRUE(letter_shown(letters[i]));
        // One step a frame: the letters are as many frames apart as steps.
        EXPECT_EQ(seen_at[i] - seen_at[0], steps[i] - steps[0]);
    }
}

TEST_F(IntroTest, TheRightPersonWalksOverAndBackWhileTheLeftOneWavesAndEscortsIt) {
    std::vector<std::vector<Person>> path;  // what each frame shows, half-way down
    {
        EveryFrame frames(
            m(),
            [&](Time) {
                path.push_back(people_on_path());
                if (frames.frames == 262) m().keyboard().key_down(kScanSpace, false);
            },
            8 * pc::kMillisecond);
        wstep();
    }
    // Step 1 is the first to show pose 9 at column 75.
    const auto first = std::find_if(path.begin(), path.end(), [](const std::vector<Person>& p) {
        return std::find(p.begin(), p.end(), Person{9, 75}) != p.end();
    });
    ASSERT_NE(first, path.end());
    const auto at_step = [&](int s) { return *(first + (s - 1)); };

    const struct {
        int step;
        Person left, right;
    } cases[] = {
        {2, {0, 8}, {8, 74}},    {3, {0, 8}, {9, 74}},    {4, {0, 8}, {8, 73}},
        {5, {1, 8}, {9, 73}},    {10, {1, 8}, {8, 70}},   {11, {0, 8}, {9, 70}},
        {17, {1, 8}, {9, 67}},   {124, {0, 8}, {8, 13}},  {125, {2, 8}, {6, 13}},
        {126, {3, 8}, {7, 13}},  {127, {2, 9}, {6, 14}},  {164, {3, 27}, {7, 32}},
        {165, {5, 28}, {6, 33}}, {166, {4, 27}, {7, 33}}, {204, {4, 8}, {7, 52}},
        {205, {4, 8}, {6, 53}},  {210, {1, 8}, {7, 55}},  {216, {0, 8}, {7, 58}},
        {249, {1, 8}, {6, 75}},  {250, {1, 8}, {8, 75}},  {251, {1, 8}, {9, 75}},
    };
    ASSERT_GT(path.end() - first, 251);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const auto shown = at_step(c.step);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], c.left)
            << "left person: pose " << shown[0].pose << " at " << shown[0].column;
        EXPECT_EQ(shown[1], c.right)
            << "right person: pose " << shown[1].pose << " at " << shown[1].column;
    }
}

}  // namespace

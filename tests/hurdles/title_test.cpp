// The title and closing pictures and the intro: the credits block, the title word written
// as the jumper passes, the farewell texts.
#include <gtest/gtest.h>

#include <map>

#include "hurdles/frame.h"
#include "hurdles/rounds.h"
#include "hurdles/screen.h"
#include "platform/vga.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

class TitleTest : public HurdlesTest {
  protected:
    void SetUp() override {
        HurdlesTest::SetUp();
        boot_without_card();
        reset_globals();
        wczytanie_fontu();
        screen_virtual();
    }
    // How many pixels of each colour the rectangle holds.
    std::map<int, int> colours(int x0, int y0, int x1, int y1) {
        std::map<int, int> n;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++n[m().vga().pixel(x, y)];
        return n;
    }
};

TEST_F(TitleTest, TheCreditsAreLightBlueWithABlackCopyOneRowLower) {
    ekran_tyt();
    // Five lines of 8x14 text from byte column 9, rows 414 to 476.
    const auto block = colours(72, 414, 639, 476);
    EXPECT_GT(block.count(9) ? block.at(9) : 0, 200);
    EXPECT_GT(block.count(0) ? block.at(0) : 0, 200);
    // Every black text pixel of a row has the light blue one above it (its own line drawn
    // one row higher), unless that one was covered by the black copy too.
    for (int y = 415; y <= 476; ++y)
        for (int x = 72; x < 640; ++x)
            if (m().vga().pixel(x, y) == 0 && m().vga().pixel(x, y - 1) == 11)
                FAIL() << "a black pixel without its blue line above at " << x << "," << y;
    // Nothing of the credits left of byte column 9.
    const auto left = colours(48, 414, 71, 476);
    EXPECT_EQ(left.count(9), 0u);
}

TEST_F(TitleTest, TheIntroWritesTheTitleWordAsTheJumperPasses) {
    ekran_tyt();
    // Letter k appears in the frame in which the jumper reaches its x.
    const int at[5] = {134, 149, 166, 186, 199};
    const int left[5] = {236, 266, 300, 330, 366};
    long frame = 0;
    int written = 0;
    bool key = false;
    every_frame([&](pc::Time) {
        ++frame;
        // After the frame of x = at[k] (frame at[k] + 1), the letter is there.
        for (int k = 0; k < 5; ++k)
            if (frame == at[k] + 3) {
                const auto c = colours(left[k], 150, left[k] + 28, 176);
                if (c.count(4) && (c.count(14) || c.count(15))) ++written;
                if (k + 1 < 5) {
                    const auto next = colours(left[k + 1], 150, left[k + 1] + 28, 176);
                    EXPECT_EQ(next.count(4), 0u) << "letter " << k + 2 << " too early";
                }
            }
        if (frame == 400 && !key) {
            m().keyboard().key_down(kScanSpace, false);
            key = true;
        }
    });
    wstep();
    every_frame({});
    release_space();
    EXPECT_EQ(written, 5);
}

TEST_F(TitleTest, TheFarewellWritesItsTwoTextsOverTheTitlePicture) {
    type({kScanSpace});
    koniec();
    EXPECT_FALSE(pc::bios_key_ready()) << "the key that ends the farewell is read";
    const auto bye = colours(170, 280, 470, 312);  // "DO WIDZENIA", yellow over red
    EXPECT_GT(bye.count(14) ? bye.at(14) : 0, 300);
    EXPECT_GT(bye.count(2) ? bye.at(2) : 0, 100);
    const auto again = colours(35, 25, 620, 57);  // "ZAGRAJ JESZCZE KIEDYS !", over blue
    EXPECT_GT(again.count(14) ? again.at(14) : 0, 500);
    EXPECT_GT(again.count(1) ? again.at(1) : 0, 100);
}

}  // namespace
}  // namespace hurdles::testing

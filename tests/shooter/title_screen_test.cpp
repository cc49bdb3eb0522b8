// The letter field of the title screen: 2 000 letters at random places in random colours
// 0-14 over white, each random number drawn in its turn (column, row, colour, letter,
// small), later letters covering earlier ones.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "shooter/screens.h"
#include "support/game_fixture.h"

namespace shooter::testing {
namespace {

class TitleScreenTest : public GameTest {};

TEST_F(TitleScreenTest, TheLetterFieldIsTwoThousandLettersInColours0To14) {
    // An 8x14 font of solid blocks: every letter fills its whole cell in its colour.
    write_file("e14x8.fon", std::vector<std::uint8_t>(3584, 0xFF));
    tap(0x39);  // a key for the title screen's wait
    const auto seed = static_cast<unsigned>(pc::time());
    title_screen();

    // The picture the described draws give, from the same seed.
    std::vector<std::array<std::uint8_t, 640>> expected(410);
    for (auto& row : expected) row.fill(15);
    pc::srand(seed);
    auto random = [](std::uint32_t n) {
        return static_cast<int>(static_cast<std::uint32_t>(pc::rand()) * n / 32768u);
    };
    for (int i = 0; i < 2000; ++i) {
        const int column = random(80);
        const int row = random(390);
        const int colour = random(15);
        random(25);  // the letter: every one is a solid block here
        random(2);   // small or capital
        for (int dy = 0; dy < 14; ++dy)
            for (int dx = 0; dx < 8; ++dx)
                expected[row + dy][8 * column + dx] = static_cast<std::uint8_t>(colour);
    }

    // Rows 150-259 also hold the title word; every other row of the field is compared.
    for (int y = 0; y < 410; ++y) {
        if (y >= 150 && y < 260) continue;
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(pixel(x, y), expected[y][x]) << "at " << x << "," << y;
    }
}

}  // namespace
}  // namespace shooter::testing

// Drawing a rhythm pattern: slot 0 always carries an accent, the others are drawn at
// random among the slots of the pattern, and a new pattern never repeats the one before.
#include <algorithm>

#include "hurdles/rounds.h"
#include "platform/pc.h"

namespace hurdles {

const std::int16_t pozmax[8] = {0, 0, 3, 4, 6, 8, 9, 10};
std::int16_t pozycje[10] = {};
std::int16_t pozycje_old[10] = {};

namespace {

// A random value below m, as the run-time generator gives it (32-bit arithmetic).
int random_below(int m) {
    return static_cast<int>(static_cast<std::int32_t>(pc::rand()) * m / 32768);
}

}  // namespace

void losuj_wzor(int count) {
    for (;;) {
        std::fill(std::begin(pozycje), std::end(pozycje), std::int16_t{0});
        pozycje[0] = 1;
        for (int k = 1; k < count; ++k) {
            int s = 0;
            do {
                s = random_below(pozmax[count]);
            } while (pozycje[s] != 0);
            pozycje[s] = 1;
        }
        if (!std::equal(std::begin(pozycje), std::end(pozycje), std::begin(pozycje_old))) break;
    }
    std::copy(std::begin(pozycje), std::end(pozycje), std::begin(pozycje_old));
}

}  // namespace hurdles

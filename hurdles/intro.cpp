// The title intro: the jumper runs the whole upper track once and writes the title word
// letter by letter as he passes, then the reward runs until a key is pressed.
#include "common/text.h"
#include "hurdles/reward.h"
#include "hurdles/rounds.h"
#include "hurdles/screen.h"
#include "hurdles/track_geometry.h"

namespace hurdles {

namespace {

struct Letter {
    int at;  // the jumper's x when the letter appears
    int x;
    const char* text;
    std::uint8_t colour1;
};
constexpr Letter kTitle[5] = {
    {134, 236, "H", 14}, {149, 266, "O", 15}, {166, 300, "P", 14},
    {186, 330, "L", 15}, {199, 366, "A", 14},
};

}  // namespace

void wstep() {
    for (int x = 0; x <= 319; ++x) {
        wait_vr();
        skoczek(x, kUpperGround, kRunRight);
        for (const Letter& l : kTitle)
            if (x == l.at) pisz_2k(l.x, 176, l.text, 1, l.colour1, 4);
    }
    gra_kol();
}

}  // namespace hurdles

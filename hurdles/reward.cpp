// The reward: the jumper stands at x = 36 on the lower track and hops over fences that
// stream past him, two units a frame, until a key is pressed. With a card the FM tune
// plays and the fences come every 48 units; without one each jump sounds the next note of
// the speaker melody and the gaps follow its durations.
#include "hurdles/reward.h"

#include "hurdles/playfm.h"
#include "hurdles/rounds.h"
#include "hurdles/sample_set.h"
#include "hurdles/screen.h"
#include "hurdles/track_geometry.h"
#include "platform/pc.h"

namespace hurdles {

namespace {

constexpr int kFences = 15;
constexpr int kAir = air_row(kLowerGround);
constexpr int kUnitsPerStep = 6;

int pairs(const NotePair* table) {
    int n = 0;
    while (table[n].duration != 0) ++n;
    return n;
}

}  // namespace

void gra_kol() {
    const NotePair* table = sb_jest == 1 ? muz2tab : muztab;
    const int n = pairs(table);
    ptytab[0] = kFenceStart;
    for (int i = 1; i < kFences; ++i)
        ptytab[i] =
            static_cast<std::int16_t>(ptytab[i - 1] + kUnitsPerStep * table[i - 1].duration);
    for (int x = 0; x <= kRunnerPosition; ++x) {
        wait_vr();
        skoczek(x, kLowerGround, kRunRight);
    }
    init_playing("yellowrt.not");
    int next = kFences - 1;
    int note = 0;
    int phase = 0;
    int blip = 0;
    bool lift = false;
    while (!pc::kbhit()) {
        if (ptytab[0] == 0) {
            for (int i = 0; i < kFences - 1; ++i) ptytab[i] = ptytab[i + 1];
            ptytab[kFences - 1] = static_cast<std::int16_t>(ptytab[kFences - 2] +
                                                            kUnitsPerStep * table[next].duration);
            if (++next == n) next = sb_jest;
        }
        if (ptytab[0] == kTakeOffPoint || ptytab[1] == kTakeOffPoint ||
            ptytab[2] == kTakeOffPoint) {
            lift = true;
            xsound(table[note].frequency);
            if (++note == n) note = sb_jest;
            blip = 2;
        }
        if (blip > 0 && --blip == 0) xnosound();
        for (int i = 0; i < kFences; ++i) ptytab[i] = static_cast<std::int16_t>(ptytab[i] - 2);
        phase = 2 - phase;
        wait_vr();
        if (lift) {
            skoczek(kRunnerPosition, kLowerGround, kBlank);
            lift = false;
            skoczek(kRunnerPosition, kAir, kInTheAir);
        }
        if (ptytab[0] == kLandingPoint || ptytab[1] == kLandingPoint) {
            skoczek(kRunnerPosition, kAir, kBlank);
            skoczek(kRunnerPosition, kLowerGround, kRunRight);
        }
        for (int i = 0; i < kFences; ++i) skoczek(ptytab[i], kLowerGround, kFence);
        tor(kLowerGround, phase);
    }
    xnosound();
    pc::getch();
    stop_playing();
}

}  // namespace hurdles

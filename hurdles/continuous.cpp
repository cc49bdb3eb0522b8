// The continuous game: the jumper runs on the spot at x = 36 while the pattern, repeated
// several times, streams towards him as fences; the third-last and second-last
// repetitions are hidden, the last one shows again.
#include "common/klaw.h"
#include "hurdles/options.h"
#include "hurdles/rounds.h"
#include "hurdles/sample_set.h"
#include "hurdles/screen.h"
#include "hurdles/track_geometry.h"
#include "platform/pc.h"

namespace hurdles {

std::int16_t ptytab[70] = {};
std::int16_t ilep = 0;
std::int16_t lpvis = 0;
std::int16_t fpvis = 0;

namespace {

constexpr int kAir = air_row(kLowerGround);
constexpr int kGapBetweenRepetitions = 72;
constexpr unsigned kJumpTone = 880;

// Repetitions of the pattern by accent count.
constexpr std::int16_t kRepetitions[8] = {0, 0, 10, 9, 8, 8, 7, 7};

// Hidden fences still move and are still judged in grawew_c; only their drawing is skipped.
bool shown(int i) {
    return i <= lpvis || i >= fpvis;
}

bool on_screen(int i) {
    return ptytab[i] > 0 && ptytab[i] < kFenceStart;
}

}  // namespace

// With nowy zero the previous pattern and counts stay, and only the positions are laid out afresh,
// since grawew_c uses them up.
void losowanie_c(int count, int nowy) {
    if (nowy != 0) {
        losuj_wzor(count);
        ilep = static_cast<std::int16_t>(count * kRepetitions[count]);
        // With 3 accents ilep is 27, lpvis 17 and fpvis 24, so fences 18 to 23 are hidden.
        lpvis = static_cast<std::int16_t>(ilep - 3 * count - 1);
        fpvis = static_cast<std::int16_t>(ilep - count);
    }
    ptytab[0] = kFenceStart;
    int k = 0;
    for (int s = 0; s < 10; ++s)
        if (pozycje[s] == 1) plotpoz[k++] = static_cast<std::int16_t>(kSlotUnits * s);
    for (int i = 1; i < ilep; ++i) {
        // Accents in slots 0, 2 and 3 give gaps of two slots and one slot, then 72 units to the
        // next repetition.
        const int d =
            i % count != 0 ? plotpoz[i % count] - plotpoz[(i - 1) % count] : kGapBetweenRepetitions;
        ptytab[i] = static_cast<std::int16_t>(ptytab[i - 1] + d);
    }
}

// Returns 1 when the last fence has gone by, 0 on a mistake and -1 on esc. Needs losowanie_c
// before each run, with ilep above zero.
int grawew_c() {
    for (int x = 0; x <= kRunnerPosition; ++x) {
        wait_vr();
        skoczek(x, kLowerGround, kRunRight);
    }
    init_klaw();
    esc = 0;
    spacja = 0;
    int current = 0;
    int result = 1;
    bool lift = false;
    bool land = false;
    int phase = 0;
    int blip = 0;
    do {
        if (esc != 0) {
            result = -1;
            break;
        }
        if (current < ilep) {
            const int p = ptytab[current];
            // An exact match: the steps of tempo must land on this point, and likewise on the
            // landing point, or current never advances.
            if (p == kTakeOffPoint) {
                if (spacja == 0) {
                    result = 0;  // the fence came and nobody jumped
                    break;
                }
                lift = true;
                psound(kJumpTone);
                blip = 2;
                spacja = 0;
            }
            // A jump in time has cleared spacja above, so a flag still set here was no answer to
            // this fence.
            if (p % kSlotUnits == 0 && spacja != 0) {
                result = 0;  // a press between two jumps
                break;
            }
            // Set to 2 at take-off, blip drops to 1 in the same pass and silences the tone in the
            // next.
            if (blip > 0 && --blip == 0) xnosound();
            if (p == kLandingPoint) {
                ++current;
                land = true;
            }
        }
        for (int i = 0; i < ilep; ++i) ptytab[i] = static_cast<std::int16_t>(ptytab[i] - tempo);
        if (--phase == -1) phase = 3;
        wait_vr();
        // The pose changes only after wait_vr, so the old figure is blanked and the new one drawn
        // right after the retrace.
        if (lift) {
            skoczek(kRunnerPosition, kLowerGround, kBlank);
            lift = false;
            skoczek(kRunnerPosition, kAir, kInTheAir);
        }
        if (land) {
            skoczek(kRunnerPosition, kAir, kBlank);
            skoczek(kRunnerPosition, kLowerGround, kRunRight);
            land = false;
        }
        for (int i = 0; i < ilep; ++i)
            if (shown(i) && on_screen(i)) skoczek(ptytab[i], kLowerGround, kFence);
        tor(kLowerGround, phase);
    } while (ptytab[ilep - 1] > 0);
    // The loop can end with the jumper in either pose, so both places are blanked.
    skoczek(kRunnerPosition, kAir, kBlank);
    skoczek(kRunnerPosition, kLowerGround, kBlank);
    // A mistake leaves the loop before the fences move, so ptytab still holds the places where
    // they were drawn.
    if (result == 0)
        for (int i = 0; i < ilep; ++i)
            if (shown(i) && on_screen(i)) skoczek(ptytab[i], kLowerGround, kBlank);
    restore_klaw();
    xnosound();
    return result;
}

}  // namespace hurdles

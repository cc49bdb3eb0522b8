// The continuous game: the jumper runs on the spot at x = 36 while the pattern, repeated
// several times, streams towards him as fences; the third-last and second-last
// repetitions are hidden, the last one shows again.
#include "common/klaw.h"
#include "hurdles/options.h"
#include "hurdles/rounds.h"
#include "hurdles/sample_set.h"
#include "hurdles/screen.h"
#include "platform/pc.h"

namespace hurdles {

// Lays out one row of fences and plays the run over it. losowanie_c turns the pattern into x
// positions in ptytab and sets the hidden range; grawew_c then moves the positions left each
// frame, judges the player's presses against one current fence and returns 1 for a clean run, 0
// for a mistake, -1 for Esc. A run uses the positions up, so losowanie_c must come before each
// one.
std::int16_t ptytab[70] = {};
std::int16_t ilep = 0;
std::int16_t lpvis = 0;
std::int16_t fpvis = 0;

namespace {

constexpr int kJumperX = 36;
constexpr int kGround = 358;
constexpr int kAir = 322;
constexpr int kTakeOff = 50;  // 14 units in front of the jumper
constexpr int kLanding = 28;  // 8 units behind him
constexpr int kStart = 320;
constexpr int kGapBetweenRepetitions = 72;
constexpr unsigned kJumpTone = 880;

// Repetitions of the pattern by accent count.
constexpr std::int16_t kRepetitions[8] = {0, 0, 10, 9, 8, 8, 7, 7};

// Affects drawing only: hidden fences still move and are judged.
bool shown(int i) {
    return i <= lpvis || i >= fpvis;
}

bool on_screen(int i) {
    return ptytab[i] > 0 && ptytab[i] < kStart;
}

}  // namespace

void losowanie_c(int count, int nowy) {
    if (nowy != 0) {
        losuj_wzor(count);
        ilep = static_cast<std::int16_t>(count * kRepetitions[count]);
        // With 3 accents ilep is 27, lpvis 17 and fpvis 24, so fences 18 to 23 are hidden.
        lpvis = static_cast<std::int16_t>(ilep - 3 * count - 1);
        fpvis = static_cast<std::int16_t>(ilep - count);
    }
    // Also done when the old pattern is kept, since the last run moved the positions.
    ptytab[0] = kStart;
    int k = 0;
    for (int s = 0; s < 10; ++s)
        if (pozycje[s] == 1) plotpoz[k++] = static_cast<std::int16_t>(24 * s);
    for (int i = 1; i < ilep; ++i) {
        const int d =
            i % count != 0 ? plotpoz[i % count] - plotpoz[(i - 1) % count] : kGapBetweenRepetitions;
        ptytab[i] = static_cast<std::int16_t>(ptytab[i - 1] + d);
    }
}

int grawew_c() {
    for (int x = 0; x <= kJumperX; ++x) {
        wait_vr();
        skoczek(x, kGround, kRunRight);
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
            // An exact match, so tempo must bring fences from 320 onto both 50 and 28: steps of 1
            // or 2 do.
            if (p == kTakeOff) {
                if (spacja == 0) {
                    result = 0;  // the fence came and nobody jumped
                    break;
                }
                lift = true;
                psound(kJumpTone);
                blip = 2;
                spacja = 0;
            }
            // Multiples of 24 are checkpoints: a press still pending at 72 fails, while one made
            // after it lasts until the take-off at 50.
            if (p % 24 == 0 && spacja != 0) {
                result = 0;  // a press between two jumps
                break;
            }
            if (blip > 0 && --blip == 0) xnosound();
            // Fences are at least 24 apart, so the next is at 52 or beyond and its take-off is not
            // missed.
            if (p == kLanding) {
                ++current;
                land = true;
            }
        }
        for (int i = 0; i < ilep; ++i) ptytab[i] = static_cast<std::int16_t>(ptytab[i] - tempo);
        if (--phase == -1) phase = 3;
        wait_vr();
        if (lift) {
            skoczek(kJumperX, kGround, kBlank);
            lift = false;
            skoczek(kJumperX, kAir, kInTheAir);
        }
        if (land) {
            skoczek(kJumperX, kAir, kBlank);
            skoczek(kJumperX, kGround, kRunRight);
            land = false;
        }
        for (int i = 0; i < ilep; ++i)
            if (shown(i) && on_screen(i)) skoczek(ptytab[i], kGround, kFence);
        tor(kGround, phase);
    } while (ptytab[ilep - 1] > 0);
    // The run can break off with the jumper in the air or on the ground, so both places are
    // blanked.
    skoczek(kJumperX, kAir, kBlank);
    skoczek(kJumperX, kGround, kBlank);
    if (result == 0)
        for (int i = 0; i < ilep; ++i)
            if (shown(i) && on_screen(i)) skoczek(ptytab[i], kGround, kBlank);
    restore_klaw();
    xnosound();
    return result;
}

}  // namespace hurdles

// The game rounds played frame by frame on the emulated PC: a frame hook presses Space as
// a child would, at the crate positions each case names, and watches the crate, the
// boards and the people.
#include "crates/rounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace crates::testing {
namespace {

constexpr int kFigury1 = 0, kFigury3 = 2;

// The left pixel of slot s's board (and of a crate standing on its hill).
int board_pixel(int slots, int s) {
    return 528 - 72 * (slots - 1 - s);
}

class RoundsTest : public CratesTest {
  protected:
    // The landscape of a game kind, its figures in the hidden page.
    void scene(int kind) {
        ekran_wirtualny(kGameKinds[kind].figure_set);
        ekran_gry(kGameKinds[kind].slots);
    }
    // The boards of a round with the kinds given, slot 0 first.
    void boards(int kind, std::vector<int> kinds) {
        nowe_tablice(kind);
        for (std::size_t s = 0; s < kinds.size(); ++s)
            ctab[s] = static_cast<std::int16_t>(kinds[s]);
    }
    // The next crate: its kind and figure.
    static void crate(int kind, int e) {
        lot.kind = kind;
        lot.e = e;
    }

    // A child pressing Space once a pass, in the first frame in which the hanging crate
    // is at an x for which `when` is true; records the stages the game went through.
    void child(
        std::function<bool(int cx)> when, std::function<void()> also = [] {}) {
        pass_ = -1;
        every_frame([this, when, also](pc::Time) {
            also();
            stages_.insert(stage);
            if (down_) {
                key_up(kScanSpace);
                down_ = false;
                return;
            }
            if (lot.number != pass_) {
                pass_ = lot.number;
                pressed_ = false;
            }
            if (pressed_ || stage != Stage::kPlay || !lot.crate || lot.falling || !when(lot.cx))
                return;
            key_down(kScanSpace);
            down_ = pressed_ = true;
            pressed_at_.push_back(lot.cx);
        });
    }
    // Presses for slot s: in the first frame after the crate left the place before it.
    void child_for_slot(int s) {
        const int n = runda.slots;
        const int after = s == 0 ? arming_position(n) : drop_position(n, s - 1);
        child([after](int cx) { return cx > after; });
    }
    bool went_through(Stage s) const { return stages_.count(s) != 0; }

    // The crate standing on slot s's hill: its frame's top and bottom lines are grey
    // over the 32 pixels of the board, with sky above it.
    bool crate_stands(int slots, int s) {
        const int x = board_pixel(slots, s);
        return count_colour(x, 295, x + 31, 295, kCrateFrame) == 32 &&
               count_colour(x, 326, x + 31, 326, kCrateFrame) == 32 &&
               count_colour(x, 290, x + 31, 294, kSky) == 32 * 5;
    }
    bool crate_place_is_sky(int slots, int s) {
        const int x = board_pixel(slots, s);
        return count_colour(x, 295, x + 31, 326, kSky) == 32 * 32;
    }
    bool everything_put_back() {
        const pc::ExitReport r = m().exit_report();
        return r.vectors_replaced.empty() && !r.speaker_sounding;
    }

    std::set<Stage> stages_;
    long pass_ = -1;
    bool down_ = false;
    bool pressed_ = false;
    std::vector<int> pressed_at_;
};

TEST(SlotTable, SixAndFourSlotsAsTheBoardsLie) {
    struct Case {
        int slots;
        std::vector<int> board, drop, walk;
        int arming;
    };
    const Case cases[] = {
        {6,
         {84, 120, 156, 192, 228, 264},
         {83, 119, 155, 191, 227, 263},
         {42, 60, 78, 96, 114, 132},
         47},
        {4, {156, 192, 228, 264}, {155, 191, 227, 263}, {78, 96, 114, 132}, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        EXPECT_EQ(arming_position(c.slots), c.arming);
        for (int s = 0; s < c.slots; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(board_position(c.slots, s), c.board[s]);
            EXPECT_EQ(drop_position(c.slots, s), c.drop[s]);
            EXPECT_EQ(walk_position(c.slots, s), c.walk[s]);
            // A crate at its drop position has its frame (pixel 2x + 2) over the board of
            // the slot's hill, hill slots - 1 - s from the right.
            EXPECT_EQ(2 * drop_position(c.slots, s) + 2, 528 - 72 * (c.slots - 1 - s));
            EXPECT_EQ(board_unit(c.slots - 1 - s), board_position(c.slots, s));
        }
    }
}

TEST(SlotTable, TempoGivesTheStep) {
    EXPECT_EQ(krok_tempa(0), 1);
    EXPECT_EQ(krok_tempa(1), 2);
    EXPECT_EQ(krok_tempa(2), 4);
}

// What lies on the boards: different values in range, a true shuffle, every value
// possible; the figure of each board and the cok words of the kind cleared.
TEST_F(RoundsTest, LosowanieAndMieszanieFillTheSlots) {
    struct Case {
        bool shuffle;
        int count, value;  // the bound of losowanie, the first of mieszanie
    };
    for (const Case c : {Case{false, 6, 12}, Case{false, 6, 36}, Case{false, 6, 10},
                         Case{false, 6, 6}, Case{true, 6, 0}, Case{true, 6, 6}}) {
        SCOPED_TRACE(std::to_string(c.shuffle) + " " + std::to_string(c.count) + " " +
                     std::to_string(c.value));
        std::set<int> in_slot0, seen;
        for (int run = 0; run < 400; ++run) {
            std::fill(std::begin(ctab), std::end(ctab), std::int16_t{-7});
            if (c.shuffle)
                mieszanie(c.count, c.value);
            else
                losowanie(c.count, c.value);
            std::set<int> values(ctab, ctab + c.count);
            EXPECT_EQ(values.size(), static_cast<std::size_t>(c.count)) << "all different";
            for (int v : values) {
                if (c.shuffle) {
                    EXPECT_GE(v, c.value);
                    EXPECT_LT(v, c.value + c.count);
                } else {
                    EXPECT_GE(v, 0);
                    EXPECT_LT(v, c.value);
                }
            }
            seen.insert(values.begin(), values.end());
            in_slot0.insert(ctab[0]);
            for (int s = c.count; s < 6; ++s) EXPECT_EQ(ctab[s], -7) << "beyond count";
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.shuffle ? c.count : c.value));
        EXPECT_EQ(in_slot0.size(), static_cast<std::size_t>(c.shuffle ? c.count : c.value))
            << "every value can lie on the first board";
    }
}

TEST_F(RoundsTest, NoweTabliceLayTheFiguresOfTheKind) {
    struct Case {
        int kind;
        int lowest, highest;  // of the kinds on the boards
        int (*figure)(int kind_on_slot, int s);
        int cleared;  // cok words 0 .. cleared - 1
    };
    const Case cases[] = {
        {0, 0, 5, [](int k, int) { return 3 * k; }, 12},
        {1, 6, 11, [](int k, int) { return 3 * k; }, 12},
        {2, 0, 11, [](int k, int) { return 3 * k; }, 12},
        {kSymbole, 0, 35, [](int k, int) { return k; }, 36},
        {kCyfry, 0, 9, [](int k, int) { return 4 * k; }, 10},
        {kStrzamki, 0, 3, [](int, int s) { return 4 * nrwer + s; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::set<int> sets;
        for (int run = 0; run < 200; ++run) {
            std::fill(std::begin(cok), std::end(cok), std::int16_t{1});
            nowe_tablice(c.kind);
            const int n = kKindRules[c.kind].boards;
            EXPECT_EQ(runda.slots, n);
            std::set<int> kinds;
            for (int s = 0; s < n; ++s) {
                const int k = rodzaj_slotu(s);
                kinds.insert(k);
                EXPECT_GE(k, c.lowest);
                EXPECT_LE(k, c.highest);
                EXPECT_EQ(flud[s], c.figure(k, s));
            }
            EXPECT_EQ(kinds.size(), static_cast<std::size_t>(n));
            for (int k = 0; k < 36; ++k) EXPECT_EQ(cok[k], k < c.cleared ? 0 : 1) << k;
            sets.insert(nrwer);
        }
        if (c.kind == kStrzamki) {
            EXPECT_EQ(sets.size(), 9u) << "every arrow set 0-8";
        }
    }
}

// The crates each kind sends: placed kinds never, kinds on no board only in the kinds
// that have them, and then only in the share the acceptance gives; every drawing of a
// kind comes; in SYMBOLE a symbol comes back only after eight others.
TEST_F(RoundsTest, TheCratesEachKindSends) {
    struct Case {
        int kind;
        int first_e, last_e, variants;
        double off_board_share;  // of the crates sent, with nothing placed
    };
    const Case cases[] = {
        {0, 0, 17, 3, 0.0},           {1, 18, 35, 3, 0.0},
        {2, 0, 35, 3, 0.25},           // 6 of 12 kinds on boards, the others 1 time in 3
        {kCyfry, 0, 39, 4, 2.0 / 11},  // 6 of 10 digits on boards
        {kSymbole, 0, 35, 1, -1},      // (its own rule, below)
        {kStrzamki, 0, 35, 1, 0.0},
    };
    constexpr int kDraws = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        nowe_tablice(c.kind);
        runda.kind = c.kind;
        std::fill(std::begin(historia), std::end(historia), std::int16_t{-1});
        int off = 0;
        std::set<int> variants;
        for (int i = 0; i < kDraws; ++i) {
            const int e = wybor_skrzynki(c.kind);
            EXPECT_EQ(lot.e, e);
            if (c.kind == kStrzamki) {
                EXPECT_GE(e, 4 * nrwer);
                EXPECT_LT(e, 4 * nrwer + 4);
                EXPECT_EQ(lot.kind, e - 4 * nrwer);
            } else {
                EXPECT_GE(e, c.first_e);
                EXPECT_LE(e, c.last_e);
                EXPECT_EQ(lot.kind, e / c.variants);
            }
            if (!na_tablicy(lot.kind)) ++off;
            variants.insert(e % c.variants);
        }
        EXPECT_EQ(variants.size(), static_cast<std::size_t>(c.variants));
        if (c.off_board_share >= 0) {
            EXPECT_NEAR(static_cast<double>(off) / kDraws, c.off_board_share, 0.025);
        } else {
            // Three candidates in five are drawn from the boards: far more board symbols
            // come than the 6 / (6 + 30 / 2) = 0.29 of drawing from all 36 alone.
            const double on_share = 1.0 - static_cast<double>(off) / kDraws;
            EXPECT_GT(on_share, 0.4);
            EXPECT_LT(on_share, 0.7) << "symbols on no board come too";
        }

        // With two boards served, their kinds never come.
        const int served[2] = {rodzaj_slotu(1), rodzaj_slotu(3)};
        for (int k : served) cok[k] = 1;
        for (int i = 0; i < 1000; ++i) {
            wybor_skrzynki(c.kind);
            EXPECT_NE(lot.kind, served[0]);
            EXPECT_NE(lot.kind, served[1]);
        }
    }
}

TEST_F(RoundsTest, ASymbolComesBackOnlyAfterEightOthers) {
    nowe_tablice(kSymbole);
    runda.kind = kSymbole;
    std::fill(std::begin(historia), std::end(historia), std::int16_t{-1});
    std::vector<int> sent;
    for (int i = 0; i < 3000; ++i) sent.push_back(wybor_skrzynki(kSymbole));
    int closest = 1000;
    for (std::size_t i = 0; i < sent.size(); ++i)
        for (std::size_t j = i + 1; j < sent.size() && j <= i + 20; ++j)
            if (sent[j] == sent[i]) closest = std::min(closest, static_cast<int>(j - i));
    EXPECT_EQ(closest, 9) << "eight others in between, and no more needed";
}

// Space is latched: pressed before the arming position it is forgotten there; pressed
// after it, it drops the crate at the next drop position it comes to, which it reaches
// exactly at every step; pressed after the last one it does nothing in this pass. A
// dropped crate falls to rest with its top at row 295 on the hill, leaving no trail.
TEST_F(RoundsTest, SpaceDropsAtTheNextDropPositionOnceArmed) {
    for (int kind : {kFigury1, kStrzamki}) {
        const int n = kKindRules[kind].boards;
        struct Case {
            std::string what;
            int press_after;  // the first x past this
            int slot;         // -1: not dropped
        };
        std::vector<Case> cases = {
            {"before the arming position", -1, -1},
            {"past the arming position", arming_position(n), 0},
            {"past the last drop position", drop_position(n, n - 1), -1},
        };
        for (int s = 1; s < n; ++s)
            cases.push_back(
                {"past drop position " + std::to_string(s - 1), drop_position(n, s - 1), s});
        for (int t = 0; t < 3; ++t)
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(n) + " slots, tempo " + std::to_string(t) + ": " +
                             c.what);
                tempo = static_cast<std::int16_t>(t);
                ilprob = 1;
                scene(kind);
                boards(kind, {0, 1, 2, 3, 4, 5});
                poczatek_rundy(kind);
                crate(c.slot >= 0 ? rodzaj_slotu(c.slot) : 0, 0);
                bool latched_early = false;
                const int after = c.press_after;
                // Before the arming position: also watch that the press reached the game.
                child([after](int cx) { return cx > after; },
                      [n, &latched_early] {
                          if (spacja && lot.cx < arming_position(n)) latched_early = true;
                      });
                przeloty();
                koniec_rundy();
                ASSERT_EQ(pressed_at_.size(), 1u);
                pressed_at_.clear();
                EXPECT_FALSE(lot.crate);
                if (c.slot < 0) {
                    EXPECT_FALSE(lot.dropped);
                    EXPECT_GE(lot.cx, 300) << "carried to the right edge";
                    for (int s = 0; s < n; ++s) EXPECT_TRUE(crate_place_is_sky(n, s)) << s;
                    // It vanished there: sky where it was last drawn.
                    EXPECT_EQ(count_colour(600, lot.cy, 639, lot.cy + 31, kSky), 40 * 32);
                    if (c.press_after < 0) {
                        EXPECT_TRUE(latched_early) << "the press reached the game";
                    }
                } else {
                    EXPECT_TRUE(lot.dropped);
                    EXPECT_EQ(lot.slot, c.slot);
                    EXPECT_EQ(lot.cx, drop_position(n, c.slot));
                    EXPECT_EQ(lot.cy, 295) << "its top rests on the hill's cap";
                    EXPECT_TRUE(crate_stands(n, c.slot));
                    for (int s = 0; s < n; ++s) {
                        if (s != c.slot) {
                            EXPECT_TRUE(crate_place_is_sky(n, s)) << s;
                        }
                    }
                }
                EXPECT_TRUE(everything_put_back());
            }
    }
}

// A right crate stays and counts; a wrong one is fetched by the right person, and when a
// right crate stood on that hill it is undone, so the board must be served again.
TEST_F(RoundsTest, WrongDropsAreFetchedAndUndoAServedBoard) {
    struct Drop {
        int crate_kind;
        int slot;
        int placed_after;
        bool fetched;
    };
    struct Case {
        const char* what;
        int kind;
        std::vector<Drop> drops;
    };
    // Boards: slot s shows kind s (arrows: slot s is kind s of the set).
    const Case cases[] = {
        {"a right crate stays", kFigury1, {{2, 2, 1, false}}},
        {"a wrong crate on an empty board is fetched", kFigury1, {{4, 3, 0, true}}},
        {"a wrong crate on a served board lowers the count",
         kFigury1,
         {{2, 2, 1, false}, {5, 1, 1, true}, {4, 2, 0, true}}},
        {"a crate of a kind on no board dropped anywhere is fetched",
         kFigury3,
         {{0, 0, 1, false}, {9, 0, 0, true}}},
        {"an arrow on a wrong board is fetched from its own hill",
         kStrzamki,
         {{1, 1, 1, false}, {2, 1, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = kKindRules[c.kind].boards;
        tempo = 2;
        ilprob = 1;
        scene(c.kind);
        boards(c.kind, {0, 1, 2, 3, 4, 5});
        poczatek_rundy(c.kind);
        for (const Drop& d : c.drops) {
            SCOPED_TRACE(d.crate_kind);
            crate(d.crate_kind, c.kind == kStrzamki ? 4 * nrwer + d.crate_kind : 3 * d.crate_kind);
            stages_.clear();
            child_for_slot(d.slot);
            przeloty();
            EXPECT_EQ(lot.slot, d.slot);
            EXPECT_EQ(runda.placed, d.placed_after);
            EXPECT_EQ(went_through(Stage::kFetch), d.fetched);
            EXPECT_EQ(cok[rodzaj_slotu(d.slot)], d.fetched ? 0 : 1);
            if (d.fetched)
                EXPECT_TRUE(crate_place_is_sky(n, d.slot)) << "the whole crate place is wiped";
            else
                EXPECT_TRUE(crate_stands(n, d.slot));
        }
        koniec_rundy();
        EXPECT_TRUE(everything_put_back());
    }
}

// An unplaced crate whose kind lies on a board comes back up to ilprob times, each time
// at a row of 25-165; a crate of a kind on no board makes one pass only.
TEST_F(RoundsTest, PassesOfACrateThatIsNotDropped) {
    struct Case {
        const char* what;
        int kind;
        int crate_kind;
        int passes_option;
        int passes;
    };
    const Case cases[] = {
        {"on a board, one pass", kFigury3, 3, 1, 1},
        {"on a board, three passes", kFigury3, 3, 3, 3},
        {"on no board, one pass only", kFigury3, 7, 3, 1},
        {"arrows, two passes", kStrzamki, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempo = 2;
        ilprob = static_cast<std::int16_t>(c.passes_option);
        scene(c.kind);
        boards(c.kind, {0, 1, 2, 3, 4, 5});
        poczatek_rundy(c.kind);
        crate(c.crate_kind, 3 * c.crate_kind);
        std::vector<int> rows;
        long seen = lot.number;
        every_frame([&rows, &seen](pc::Time) {
            if (lot.number == seen) return;
            seen = lot.number;
            rows.push_back(lot.hy);
        });
        const long before = lot.number;
        przeloty();
        koniec_rundy();
        stop_hook();
        EXPECT_EQ(lot.number - before, c.passes);
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(c.passes));
        EXPECT_FALSE(lot.dropped);
        for (int hy : rows) {
            EXPECT_GE(hy, 25);
            EXPECT_LE(hy, 165);
            EXPECT_EQ((hy - 25) % 4, 0);
        }
    }
}

// Every pass flies at a fresh random row 25 + 4k, k = 0 ... 35: from 25 to 165, each of
// them possible. (With Esc set a pass ends at its first step, after its row is drawn.)
TEST_F(RoundsTest, EveryHelicopterRowFrom25To165InStepsOf4Comes) {
    scene(kFigury1);
    boards(kFigury1, {0, 1, 2, 3, 4, 5});
    poczatek_rundy(kFigury1);
    crate(0, 0);
    esc = 1;
    std::set<int> rows;
    for (int i = 0; i < 3000; ++i) {
        przeloty();
        rows.insert(lot.hy);
    }
    koniec_rundy();
    esc = 0;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(*rows.begin(), 25);
    EXPECT_EQ(*rows.rbegin(), 165);
    std::set<int> every;
    for (int k = 0; k <= 35; ++k) every.insert(25 + 4 * k);
    EXPECT_EQ(rows, every);
}

// The layout lays each board's figure in colour 1 as the person passes it, right to
// left, each with one beep at 3520 Hz whatever the music switch says; the clearing wipes
// the boards and the crate places. Neither sees Esc, and both put the timer back.
TEST_F(RoundsTest, LayoutAndClearingWalkWithTheirBeeps) {
    for (int kind : {kFigury1, kCyfry, kStrzamki})
        for (std::uint8_t music : {std::uint8_t{1}, std::uint8_t{0}}) {
            const int n = kKindRules[kind].boards;
            SCOPED_TRACE(std::to_string(kind) + (music ? " music on" : " music off"));
            scene(kind);
            nowe_tablice(kind);
            soundkey = music;
            // The order in which the figures appear, and an Esc typed during the walk.
            std::vector<int> appeared;
            every_frame([&](pc::Time) {
                if (frames() % 40 == 20) key_down(kScanEsc);
                if (frames() % 40 == 21) key_up(kScanEsc);
                for (int s = 0; s < n; ++s) {
                    const int x = board_pixel(n, s);
                    if (std::find(appeared.begin(), appeared.end(), s) == appeared.end() &&
                        count_colour(x, 342, x + 31, 367, kBoardColour) > 0)
                        appeared.push_back(s);
                }
            });
            const std::size_t from = m().log().captured().size();
            rozklad(n);
            stop_hook();
            EXPECT_EQ(esc, 0) << "no handler sees Esc during the walk";
            std::vector<int> right_to_left;
            for (int s = n - 1; s >= 0; --s) right_to_left.push_back(s);
            EXPECT_EQ(appeared, right_to_left);
            for (int s = 0; s < n; ++s) {
                SCOPED_TRACE(s);
                const int x = board_pixel(n, s);
                int wrong = 0;
                for (int r = 0; r < 26; ++r)
                    for (int px = 0; px < 32; ++px) {
                        // Our figure's bit, else the panel, else the board's edge.
                        const bool set = (figure_row(flud[s], r) >> (31 - px)) & 1;
                        const std::uint8_t want = set                   ? kBoardColour
                                                  : px >= 1 && px <= 29 ? kPanel
                                                                        : kBoardEdge;
                        wrong += pixel(x + px, 342 + r) != want;
                    }
                EXPECT_EQ(wrong, 0);
            }
            const std::string laid = log_since(from);
            const std::string beep = "speaker on " + std::to_string(heard_hz(3520));
            EXPECT_EQ(count_lines(laid, beep), n);
            EXPECT_EQ(count_lines(laid, "speaker on"), n) << "no tune in the walk";
            EXPECT_TRUE(everything_put_back());
            EXPECT_NE(laid.find("vector 08 restored"), std::string::npos);

            // A crate stands on every hill; the clearing takes them and the figures away.
            for (int s = 0; s < n; ++s) skrzynka(0, drop_position(n, s), kRestRow, 0);
            const std::size_t cleared_from = m().log().captured().size();
            skreslenie(n);
            const std::string cleared = log_since(cleared_from);
            EXPECT_EQ(count_lines(cleared, beep), n);
            EXPECT_EQ(esc, 0);
            for (int s = 0; s < n; ++s) {
                SCOPED_TRACE(s);
                const int x = board_pixel(n, s);
                EXPECT_EQ(count_colour(x + 1, 340, x + 29, 368, kPanel), 29 * 29);
                EXPECT_TRUE(crate_place_is_sky(n, s));
            }
            EXPECT_TRUE(everything_put_back());
            EXPECT_NE(cleared.find("vector 08 restored"), std::string::npos);
            esc = 0;
        }
}

// A whole round of each kind, played as the game plays it: the child lets the first
// crates fly past and then serves every board; the crates are those of the kind's own
// rules (and nothing but its own round sends them), the kind's boards are served, and then
// the tune plays with nothing moving until Space and the round returns 0 with the
// handlers put back. A round that never ends (boards no crate of it can serve) fails.
TEST_F(RoundsTest, ARoundOfEveryKindEndsWhenEveryBoardIsServed) {
    constexpr std::size_t kLetPast = 30;  // crates of every kind come meanwhile
    for (int kind = 0; kind < kKinds; ++kind) {
        SCOPED_TRACE(kKindRules[kind].name);
        stage = Stage::kStarting;
        tempo = 2;
        ilprob = 1;
        scene(kind);
        nowe_tablice(kind);
        const int n = kKindRules[kind].boards;
        std::vector<SentCrate> crates;
        int target = -1;
        long target_pass = -1;
        long waited = 0;
        std::uint64_t still = 0;
        bool moved_while_waiting = false;
        std::size_t waiting_from = 0;
        every_frame([&](pc::Time) {
            stages_.insert(stage);
            if (down_) {
                key_up(kScanSpace);
                down_ = false;
                return;
            }
            if (stage == Stage::kWaiting) {
                if (waited == 0) {
                    still = m().vga().state_hash();
                    waiting_from = m().log().captured().size();
                } else if (m().vga().state_hash() != still) {
                    moved_while_waiting = true;
                }
                if (++waited == 200) {
                    key_down(kScanSpace);
                    down_ = true;
                }
                return;
            }
            if (stage != Stage::kPlay || !lot.crate || lot.falling) return;
            if (lot.number != target_pass) {
                target_pass = lot.number;
                target = -1;
                if (lot.pass == 0) crates.push_back(crate_now(kind));
                if (crates.size() <= kLetPast) return;
                for (int s = 0; s < n; ++s)
                    if (rodzaj_slotu(s) == lot.kind) target = s;
            }
            if (target < 0) return;
            const int after = target == 0 ? arming_position(n) : drop_position(n, target - 1);
            if (lot.cx > after && lot.cx <= drop_position(n, target) - 2 * krok) {
                key_down(kScanSpace);
                down_ = true;
                target = -1;
            }
        });
        int result = -1;
        const bool ended = ends_within(20 * 60 * pc::kSecond, "the round",
                                       [&] { result = grawewn_rodzaju(kind); });
        stop_hook();
        expect_crates_of_kind(kind, crates);
        ASSERT_TRUE(ended);
        EXPECT_EQ(result, 0);
        EXPECT_GT(crates.size(), kLetPast);
        EXPECT_EQ(runda.placed, n);
        for (int s = 0; s < n; ++s) {
            EXPECT_EQ(cok[rodzaj_slotu(s)], 1) << s;
            EXPECT_TRUE(crate_stands(n, s)) << s;
        }
        EXPECT_FALSE(went_through(Stage::kFetch));
        EXPECT_GE(waited, 200);
        EXPECT_FALSE(moved_while_waiting);
        EXPECT_GT(count_lines(log_since(waiting_from), "speaker on"), 5) << "the tune plays";
        EXPECT_TRUE(everything_put_back());
        stages_.clear();
    }
}

// Esc ends a pass within a frame step and the round returns 27 without the final tune;
// during the fetching walk it waits for the walk to end and takes effect at the first step
// of the next pass.
TEST_F(RoundsTest, EscEndsTheRound) {
    struct Case {
        const char* what;
        bool wrong_drop_first;
    };
    for (const Case c : {Case{"during a pass", false}, Case{"during the fetching walk", true}}) {
        SCOPED_TRACE(c.what);
        tempo = 1;
        ilprob = 1;
        lot = Lot{};
        scene(kFigury1);
        nowe_tablice(kFigury1);
        long esc_frame = -1;
        long passes_at_esc = 0;
        bool fetch_done = false;
        stages_.clear();
        every_frame([&](pc::Time) {
            stages_.insert(stage);
            if (down_) {
                key_up(kScanSpace);
                down_ = false;
            }
            if (esc_frame >= 0) {
                if (frames() == esc_frame + 1) key_up(kScanEsc);
                return;
            }
            if (c.wrong_drop_first) {
                if (stage == Stage::kFetch) {
                    key_down(kScanEsc);
                    esc_frame = frames();
                    passes_at_esc = lot.number;
                    return;
                }
                // Drop the first crate on slot 0 unless it is its own.
                if (stage == Stage::kPlay && lot.crate && !lot.falling &&
                    lot.cx == arming_position(6) + krok && rodzaj_slotu(0) != lot.kind) {
                    key_down(kScanSpace);
                    down_ = true;
                }
            } else if (stage == Stage::kPlay && lot.cx > 100) {
                key_down(kScanEsc);
                esc_frame = frames();
                passes_at_esc = lot.number;
            }
        });
        const int result = grawewn1(kFigury1);
        const long frames_after = frames() - esc_frame;
        stop_hook();
        EXPECT_EQ(result, 27);
        ASSERT_GE(esc_frame, 0) << "Esc was pressed";
        EXPECT_FALSE(went_through(Stage::kWaiting)) << "no final tune after Esc";
        if (c.wrong_drop_first) {
            fetch_done = crate_place_is_sky(6, 0) && lot.slot == -1;
            EXPECT_TRUE(fetch_done) << "the walk ended and a new crate came";
            EXPECT_EQ(lot.number, passes_at_esc + 1) << "the next pass ends at its first step";
            EXPECT_GT(frames_after, 100) << "the walk goes on to its end";
        } else {
            EXPECT_LE(frames_after, 2);
            EXPECT_EQ(lot.number, passes_at_esc);
        }
        EXPECT_TRUE(everything_put_back());
        esc = 0;
    }
}

// Esc instead of Space in the tune after a complete round; czekanie returns at once when
// Esc is already set.
TEST_F(RoundsTest, CzekanieEndsWithSpaceOrEsc) {
    struct Case {
        std::uint8_t key;
        bool esc_after;
    };
    for (const Case c : {Case{kScanSpace, false}, Case{kScanEsc, true}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        inicjuj_zegar();
        czas_linii();
        init_klaw();
        init_music();
        esc = 0;
        spacja = 1;  // left from play: cleared first
        long pressed_at = -1;
        every_frame([&](pc::Time) {
            if (frames() == pressed_at + 1) key_up(c.key);
            if (pressed_at < 0 && stage == Stage::kWaiting) {
                pressed_at = frames() + 30;
            } else if (frames() == pressed_at) {
                key_down(c.key);
            }
        });
        const long start = frames();
        czekanie();
        stop_hook();
        EXPECT_GE(frames() - start, 30) << "Space left from play did not end it";
        EXPECT_EQ(esc != 0, c.esc_after);
        const long before = frames();
        esc = 1;
        czekanie();
        EXPECT_LE(frames() - before, 0) << "returns at once with Esc set";
        koniec_rundy();
        EXPECT_TRUE(everything_put_back());
        esc = 0;
        stage = Stage::kStarting;
    }
}

// A game kind builds its scene, plays rounds with the boards cleared and laid anew between
// them, and after Esc in the second round fades out and returns.
TEST_F(RoundsTest, AGameKindPlaysRoundsUntilEsc) {
    tempo = 2;
    ilprob = 1;
    int plays = 0;
    Stage last = stage;
    std::uint8_t held = 0;
    long target_pass = -1;
    every_frame([&](pc::Time) {
        if (stage == Stage::kPlay && last != Stage::kPlay) ++plays;
        last = stage;
        if (held != 0) {
            key_up(held);
            held = 0;
            return;
        }
        if (stage == Stage::kWaiting) held = kScanSpace;
        if (stage == Stage::kPlay && plays == 2) held = kScanEsc;
        // Round 1: every arrow onto its own board (slot s holds arrow s).
        if (stage == Stage::kPlay && plays == 1 && lot.crate && !lot.falling &&
            lot.number != target_pass) {
            const int s = lot.kind;
            if (lot.cx > (s == 0 ? arming_position(4) : drop_position(4, s - 1))) {
                target_pass = lot.number;
                held = kScanSpace;
            }
        }
        if (held != 0) key_down(held);
    });
    const std::size_t from = m().log().captured().size();
    gra6();
    stop_hook();
    const std::string log = log_since(from);
    EXPECT_EQ(plays, 2);
    // Two layouts and the clearing between them, four boards each.
    EXPECT_EQ(count_lines(log, "speaker on " + std::to_string(heard_hz(3520))), 3 * 4);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(m().vga().dac_entry(i), pc::VgaDac::Entry{}) << i;
    EXPECT_TRUE(everything_put_back());
}

}  // namespace
}  // namespace crates::testing

/*
 * Checks how marked screen rows, each with the span of columns that changed in it, become bands of
 * whole rows or rectangles to redraw. Rows are marked with set, merged with |=, and read back with
 * bands(max_gap) or regions(slack). Both arguments trade fewer pieces against unchanged rows or
 * pixels drawn along with them. The expected lists run top to bottom on a picture of 480 rows by
 * 640 columns.
 */
#include "host/core/changed_rows.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace pc::host {
namespace {

ChangedRows rows_of(std::initializer_list<int> rows) {
    ChangedRows r;
    for (int y : rows) r.set(y);
    return r;
}

// A RowBand is a first row and a number of rows, so {3, 3} means rows 3 to 5. max_gap counts the
// unchanged rows between two runs, and the limit itself still joins.
TEST(ChangedRows, BandsAreTheRunsOfChangedRowsTopToBottom) {
    struct Case {
        const char* name;
        ChangedRows rows;
        int max_gap;
        std::vector<RowBand> expected;
    };
    ChangedRows all;
    all.set_all();
    const Case cases[] = {
        {"none", {}, 8, {}},
        {"first and last row", rows_of({0, 479}), 0, {{0, 1}, {479, 1}}},
        {"runs", rows_of({3, 4, 5, 9, 10, 200}), 0, {{3, 3}, {9, 2}, {200, 1}}},
        // 5 and 9 are 3 rows apart (6, 7, 8): joined with a gap of 3, not with 2.
        {"gap within the limit", rows_of({3, 4, 5, 9, 10, 200}), 3, {{3, 8}, {200, 1}}},
        {"gap beyond the limit", rows_of({3, 4, 5, 9, 10, 200}), 2, {{3, 3}, {9, 2}, {200, 1}}},
        {"joins chain", rows_of({0, 2, 4, 6}), 1, {{0, 7}}},
        {"every row", all, 0, {{0, 480}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows.bands(c.max_gap), c.expected);
    }
}

TEST(ChangedRows, UnionAndClear) {
    // Row 2 is in both sets and must count once. Four unchanged rows (3 to 6) lie before row 7, so
    // the default gap of bands must be smaller than 4.
    ChangedRows a = rows_of({1, 2});
    a |= rows_of({2, 7});
    EXPECT_EQ(a.bands(), (std::vector<RowBand>{{1, 2}, {7, 1}}));
    a.clear();
    EXPECT_FALSE(a.any());
}

// Rows first .. end - 1 changed in columns a .. b - 1.
ChangedRows block(int first, int end, int a, int b, ChangedRows rows = {}) {
    // The set comes in by value and goes back with the block added, so calls nest to mark several
    // blocks in one set.
    for (int y = first; y < end; ++y) rows.set(y, a, b);
    return rows;
}

TEST(ChangedRows, ColumnsOfARowWidenToCoverEveryChange) {
    ChangedRows r;
    r.set(5, 100, 110);
    r.set(5, 300, 301);
    r.set(6, 20, 20);  // no column: nothing changed
    // A row keeps a single span, so the unchanged columns 110 to 299 are inside it.
    EXPECT_EQ(r.regions(0), (std::vector<ChangedRegion>{{{5, 1}, 100, 301}}));
    r.set(5);
    EXPECT_EQ(r.regions(0), (std::vector<ChangedRegion>{{{5, 1}, 0, 640}}));

    ChangedRows a = block(1, 2, 10, 20);
    a |= block(1, 3, 50, 60);
    // Joining the two rows would draw columns 10 to 49 of row 2 for nothing, 40 pixels, which a
    // slack of 0 forbids.
    EXPECT_EQ(a.regions(0), (std::vector<ChangedRegion>{{{1, 1}, 10, 60}, {{2, 1}, 50, 60}}));
    EXPECT_EQ(a.bands(), (std::vector<RowBand>{{1, 2}}));
}

TEST(ChangedRows, RegionsJoinWhileTheyDrawFewUnchangedPixels) {
    struct Case {
        const char* name;
        ChangedRows rows;
        int slack;
        std::vector<ChangedRegion> expected;
    };
    // The slack is a number of pixels, here 5120. The blocks far to the side would need 21 x 620 -
    // 420 = 12600 unchanged pixels and stay apart; the near ones need 21 x 50 - 420 = 630 and
    // join.
    constexpr int kRowsOf8 = 8 * 640;
    ChangedRows all;
    all.set_all();
    const Case cases[] = {
        {"none", {}, kRowsOf8, {}},
        {"a sprite", block(10, 26, 100, 128), 0, {{{10, 16}, 100, 128}}},
        {"a sprite that moved right",
         block(10, 26, 104, 132, block(10, 26, 100, 128)),
         0,
         {{{10, 16}, 100, 132}}},
        {"two sprites far apart",
         block(300, 310, 0, 64, block(10, 20, 0, 64)),
         kRowsOf8,
         {{{10, 10}, 0, 64}, {{300, 10}, 0, 64}}},
        // 290 rows of 16 columns drawn for nothing are fewer pixels than 8 whole rows.
        {"two narrow sprites far apart",
         block(300, 310, 0, 16, block(10, 20, 0, 16)),
         kRowsOf8,
         {{{10, 300}, 0, 16}}},
        {"one below the other but far to the side",
         block(21, 31, 600, 620, block(10, 21, 0, 20)),
         kRowsOf8,
         {{{10, 11}, 0, 20}, {{21, 10}, 600, 620}}},
        {"one below the other and near",
         block(21, 31, 30, 50, block(10, 21, 0, 20)),
         kRowsOf8,
         {{{10, 21}, 0, 50}}},
        // Whole rows join across 8 unchanged rows at the slack of 8 rows, not across 9.
        {"whole rows 8 apart",
         block(9, 10, 0, 640, block(0, 1, 0, 640)),
         kRowsOf8,
         {{{0, 10}, 0, 640}}},
        {"whole rows 9 apart",
         block(10, 11, 0, 640, block(0, 1, 0, 640)),
         kRowsOf8,
         {{{0, 1}, 0, 640}, {{10, 1}, 0, 640}}},
        {"every row", all, 0, {{{0, 480}, 0, 640}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows.regions(c.slack), c.expected);
    }
}

}  // namespace
}  // namespace pc::host

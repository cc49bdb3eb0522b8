#include "host/changed_rows.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace pc::host {
namespace {

ChangedRows rows_of(std::initializer_list<int> rows) {
    ChangedRows r;
    for (int y : rows) r.set(y);
    return r;
}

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
    ChangedRows a = rows_of({1, 2});
    a |= rows_of({2, 7});
    EXPECT_EQ(a.bands(), (std::vector<RowBand>{{1, 2}, {7, 1}}));
    a.clear();
    EXPECT_FALSE(a.any());
}

}  // namespace
}  // namespace pc::host

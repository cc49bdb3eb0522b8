/*
 * Keeps one column span per changed row and turns the marked rows into bands or rectangles.
 * Merging another object goes through set, which widens the spans already there. The bands look at
 * rows alone, while the regions weigh the spans too.
 */
#include "host/core/changed_rows.h"

#include <algorithm>

namespace pc::host {

void ChangedRows::set(int row, int first, int end) {
    first = std::clamp(first, 0, kColumns);
    // Clamping end against first turns a reversed span into an empty one, which marks nothing.
    end = std::clamp(end, first, kColumns);
    if (first == end) return;
    const auto r = static_cast<std::size_t>(row);
    // The spans of an unmarked row may be stale, as clear resets only the row bits, so the bit is
    // tested before it is set.
    if (rows_.test(r)) {
        first = std::min<int>(first, first_[r]);
        end = std::max<int>(end, end_[r]);
    }
    rows_.set(r);
    first_[r] = static_cast<std::int16_t>(first);
    end_[r] = static_cast<std::int16_t>(end);
}

void ChangedRows::set_all() {
    rows_.set();
    first_.fill(0);
    end_.fill(kColumns);
}

ChangedRows& ChangedRows::operator|=(const ChangedRows& other) {
    for (int row = 0; row < kRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (other.rows_.test(r)) set(row, other.first_[r], other.end_[r]);
    }
    return *this;
}

std::vector<RowBand> ChangedRows::bands(int max_gap) const {
    std::vector<RowBand> out;
    int row = 0;
    while (row < kRows) {
        if (!test(row)) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < kRows && test(end)) ++end;
        if (!out.empty() && row - out.back().end() <= max_gap)
            out.back().count = end - out.back().first;
        else
            out.push_back({row, end - row});
        row = end;
    }
    return out;
}

std::vector<ChangedRegion> ChangedRows::regions(int slack) const {
    std::vector<ChangedRegion> out;
    // Pixels of the rectangle at the back that changed.
    long long changed = 0;
    for (int row = 0; row < kRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (!rows_.test(r)) continue;
        const int first = first_[r], end = end_[r];
        if (!out.empty()) {
            ChangedRegion& last = out.back();
            const int left = std::min(last.first_column, first);
            const int right = std::max(last.end_column, end);
            const long long joined =
                static_cast<long long>(row + 1 - last.rows.first) * (right - left);
            // The slack bounds the unchanged pixels of the whole joined rectangle, not just those
            // of this row. Row 0 changed in 0-9 and row 1 in 5-14 join to 2 * 15 = 30 pixels, 10
            // unchanged, so slack 10 suffices.
            if (joined - changed - (end - first) <= slack) {
                last.rows.count = row + 1 - last.rows.first;
                last.first_column = left;
                last.end_column = right;
                changed += end - first;
                continue;
            }
        }
        out.push_back({{row, 1}, first, end});
        changed = end - first;
    }
    return out;
}

}  // namespace pc::host

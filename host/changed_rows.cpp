/*
 * Turns the marked rows into bands in one downward scan.
 */
#include "host/changed_rows.h"

namespace pc::host {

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
        // With max_gap 2, changed rows 3-4 and 7 give one band 3-7, since 7 - 5 = 2.
        if (!out.empty() && row - out.back().end() <= max_gap)
            out.back().count = end - out.back().first;
        else
            out.push_back({row, end - row});
        row = end;
    }
    return out;
}

}  // namespace pc::host

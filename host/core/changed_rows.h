// Which parts of the 640x480 picture changed since the window last showed it: the rows,
// and in each row the columns from its first to its last changed pixel. The window copies
// and updates on the screen only the bands of rows, or the rectangles, that hold them.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/vga_renderer.h"

namespace pc::host {

// Rows first .. first + count - 1.
struct RowBand {
    int first = 0;
    int count = 0;
    int end() const { return first + count; }
    bool operator==(const RowBand&) const = default;
};

// Rows `rows`, columns first_column .. end_column - 1.
struct ChangedRegion {
    RowBand rows;
    int first_column = 0;
    int end_column = 0;
    int width() const { return end_column - first_column; }
    bool operator==(const ChangedRegion&) const = default;
};

class ChangedRows {
  public:
    static constexpr int kRows = VgaRenderer::kHeight;
    static constexpr int kColumns = VgaRenderer::kWidth;

    // The whole row changed.
    void set(int row) { set(row, 0, kColumns); }
    // Columns first .. end - 1 of the row changed (added to what changed there before).
    void set(int row, int first, int end);
    void set_all();
    void clear() { rows_.reset(); }
    bool test(int row) const { return rows_.test(static_cast<std::size_t>(row)); }
    bool any() const { return rows_.any(); }
    bool all() const { return rows_.all(); }
    ChangedRows& operator|=(const ChangedRows& other);

    // The changed rows as bands, top to bottom. Bands with at most `max_gap` unchanged rows
    // between them are joined into one: copying a few rows too many costs less than one
    // more update of the screen.
    std::vector<RowBand> bands(int max_gap = 0) const;
    // The changed parts as rectangles, top to bottom, none overlapping another's rows: each
    // changed row joins the rectangle above it when that adds at most `slack` unchanged
    // pixels (rows between them included), for the same reason.
    std::vector<ChangedRegion> regions(int slack) const;

  private:
    std::bitset<kRows> rows_;
    std::array<std::int16_t, kRows> first_{};  // the changed columns of a set row
    std::array<std::int16_t, kRows> end_{};
};

}  // namespace pc::host

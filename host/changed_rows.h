// Which rows of the 640x480 picture changed since the window last showed it, and the bands
// of consecutive changed rows that the window then copies and updates on the screen.
#pragma once

#include <bitset>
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

class ChangedRows {
  public:
    static constexpr int kRows = VgaRenderer::kHeight;

    void set(int row) { rows_.set(static_cast<std::size_t>(row)); }
    void set_all() { rows_.set(); }
    void clear() { rows_.reset(); }
    bool test(int row) const { return rows_.test(static_cast<std::size_t>(row)); }
    bool any() const { return rows_.any(); }
    bool all() const { return rows_.all(); }
    ChangedRows& operator|=(const ChangedRows& other) {
        rows_ |= other.rows_;
        return *this;
    }

    // The changed rows as bands, top to bottom. Bands with at most `max_gap` unchanged rows
    // between them are joined into one: copying a few rows too many costs less than one
    // more update of the screen.
    std::vector<RowBand> bands(int max_gap = 0) const;

  private:
    std::bitset<kRows> rows_;
};

}  // namespace pc::host

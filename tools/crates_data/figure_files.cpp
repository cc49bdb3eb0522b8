/*
 * Turns a picture book into the bytes of one figure set, figure after figure in book order. The
 * book's numbering, count and sizes are checked first, then each picture's pixels before its rows
 * are packed. The first broken rule throws, so a partial set is not returned.
 */
#include "tools/crates_data/figure_files.h"

#include <stdexcept>
#include <string>

#include "tools/crates_data/bit_rows.h"

namespace crates_data {

std::vector<std::uint8_t> figure_file(const PictureBook& book, const FigureFile& set) {
    check_numbered(book, set.figures, kFigureWidth, kFigureHeight);
    std::vector<std::uint8_t> bytes;
    for (const Picture& p : book.pictures) {
        bool any = false;
        for (int y = 0; y < kFigureHeight; ++y)
            for (int x = 0; x < kFigureWidth; ++x) {
                const std::uint8_t c = p.image.at(x, y);
                if (c > 1) throw std::runtime_error(p.where + ": figures use colours 0 and 1");
                // Clear pixels skip the column check, so columns 0, 1, 30 and 31 may hold colour
                // 0.
                if (c == 0) continue;
                any = true;
                if (x < kFirstPanelColumn || x > kLastPanelColumn)
                    throw std::runtime_error(p.where + ": pixel in column " + std::to_string(x) +
                                             " would paint over the crate's frame");
            }
        if (!any) throw std::runtime_error(p.where + ": the figure is empty");
        append_bit_rows(bytes, p.image, 0, 0, kFigureWidth / 8, kFigureHeight, 1);
    }
    return bytes;
}

}  // namespace crates_data

/*
 * Converts between indexed pictures and packed bits, one colour at a time, with the same bit order
 * in both directions.
 */
#include "tools/crates_data/bit_rows.h"

namespace crates_data {

void append_bit_rows(std::vector<std::uint8_t>& out, const shooter_data::IndexedImage& image, int x,
                     int y, int row_bytes, int rows, std::uint8_t colour) {
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < row_bytes; ++b) {
            std::uint8_t byte = 0;
            // Pixel x + 8b + bit goes to mask 0x80 >> bit: with x = 0, b = 1 and bit = 2, pixel 10
            // sets 0x20.
            for (int bit = 0; bit < 8; ++bit)
                if (image.at(x + 8 * b + bit, y + r) == colour)
                    byte = static_cast<std::uint8_t>(byte | (0x80 >> bit));
            out.push_back(byte);
        }
}

void paint_bit_rows(shooter_data::IndexedImage& image, std::span<const std::uint8_t> bytes,
                    int row_bytes, int stride, int rows, int x, int y, std::uint8_t colour) {
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < row_bytes; ++b) {
            // A stride above row_bytes cuts a narrow column out of a wide strip: with stride 50
            // and row_bytes 5, row 2 is read from bytes 100-104.
            const std::uint8_t byte = bytes[static_cast<std::size_t>(r * stride + b)];
            for (int bit = 0; bit < 8; ++bit)
                if (byte & (0x80 >> bit)) image.plot(x + 8 * b + bit, y + r, colour);
        }
}

}  // namespace crates_data

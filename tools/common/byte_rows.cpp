/*
 * Formats bytes one at a time, placing indents and line breaks by index modulo `per_row`, which
 * must not be zero.
 */
#include "tools/common/byte_rows.h"

#include <cstdio>

namespace tools {

std::string byte_rows(std::span<const std::uint8_t> bytes, std::size_t per_row) {
    std::string out;
    char hex[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
        out += (i % per_row == 0) ? "    " : " ";
        out += hex;
        // With 3 bytes and `per_row` 2, breaks follow indexes 1 and 2.
        if (i % per_row == per_row - 1 || i + 1 == bytes.size()) out += '\n';
    }
    return out;
}

}  // namespace tools

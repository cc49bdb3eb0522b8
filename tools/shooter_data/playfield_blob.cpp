/*
 * Packs four planes into one block of bytes and finds them again by their markers. The builder
 * searches its own result before returning it, so a picture that would mislead a search is refused
 * when the data is made.
 */
#include "tools/shooter_data/playfield_blob.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace shooter_data {

namespace {

std::size_t find_marker(std::span<const std::uint8_t> data, std::size_t from) {
    // Clamping the start lets a search from beyond the end report nothing found.
    auto it = std::search(data.begin() + static_cast<std::ptrdiff_t>(std::min(from, data.size())),
                          data.end(), kPlaneMarker.begin(), kPlaneMarker.end());
    return it == data.end() ? std::string::npos : static_cast<std::size_t>(it - data.begin());
}

}  // namespace

std::vector<std::uint8_t> build_playfield_blob(const Planes& planes) {
    std::vector<std::uint8_t> blob(kPlayfieldTag.begin(), kPlayfieldTag.end());
    blob.push_back(0);
    std::array<std::size_t, 4> marker_at{};
    for (std::size_t k = 0; k < planes.size(); ++k) {
        if (planes[k].size() != static_cast<std::size_t>(kPlaneBytes))
            throw std::invalid_argument("a plane is 38 400 bytes");
        // The tag's 35 characters and the zero byte put the first marker at 36 and the next at 36
        // + 3 + 38 400 = 38 439.
        marker_at[k] = blob.size();
        blob.insert(blob.end(), kPlaneMarker.begin(), kPlaneMarker.end());
        blob.insert(blob.end(), planes[k].begin(), planes[k].end());
    }
    std::size_t found = 0;
    for (std::size_t at = find_marker(blob, 0); at != std::string::npos;
         at = find_marker(blob, at + 1)) {
        // Hits arrive in ascending order, so each must be the next recorded position. The count is
        // tested first because a stray marker inside the last plane would be a fifth hit, past the
        // end of the array.
        if (found >= marker_at.size() || at != marker_at[found])
            throw std::runtime_error("the picture holds the plane marker 01 02 03 at byte " +
                                     std::to_string(at) +
                                     " of its data, where a search would take it for a plane");
        ++found;
    }
    return blob;
}

std::array<std::span<const std::uint8_t>, 4> locate_planes(std::span<const std::uint8_t> blob) {
    std::array<std::span<const std::uint8_t>, 4> planes;
    std::size_t from = 0;
    for (std::size_t k = 0; k < planes.size(); ++k) {
        const std::size_t at = find_marker(blob, from);
        if (at == std::string::npos)
            throw std::runtime_error("plane marker " + std::to_string(k) + " not found");
        const std::size_t start = at + kPlaneMarker.size();
        // The marker was found whole, so start is at most the size and the unsigned subtraction
        // cannot wrap.
        if (blob.size() - start < static_cast<std::size_t>(kPlaneBytes))
            throw std::runtime_error("the data ends inside plane " + std::to_string(k));
        // The spans point into the caller's data, which must outlive them.
        planes[k] = blob.subspan(start, kPlaneBytes);
        from = start + kPlaneBytes;
    }
    return planes;
}

}  // namespace shooter_data

/*
 * Lays the poses side by side in one wide strip and packs that strip once per layer colour;
 * decoding gathers a pose from the layers again.
 */
#include "tools/crates_data/people_file.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tools/crates_data/bit_rows.h"

namespace crates_data {

std::vector<std::uint8_t> people_file(const PictureBook& book) {
    check_numbered(book, kPoses, kPoseWidth, kPoseHeight);
    shooter_data::IndexedImage strip(kPoses * kPoseWidth, kPoseHeight, kGround);
    for (int p = 0; p < kPoses; ++p) {
        const Picture& pose = book.pictures[static_cast<std::size_t>(p)];
        for (int y = 0; y < kPoseHeight; ++y)
            for (int x = 0; x < kPoseWidth; ++x) {
                const std::uint8_t c = pose.image.at(x, y);
                // Ground passes before the other checks, as it has no layer and is the one colour
                // that columns 0-7 and 32-39 may hold.
                if (c == kGround) continue;
                if (std::find(kLayerColours.begin(), kLayerColours.end(), c) == kLayerColours.end())
                    throw std::runtime_error(pose.where + ": people use colours 0, 15, 12 and 6");
                if (x < kFirstPersonPixel || x > kLastPersonPixel)
                    throw std::runtime_error(pose.where + ": pixel in column " + std::to_string(x) +
                                             " would leave a trail on the path");
            }
        // Pose 3 lands at pixel 120, which is byte 15 of each packed row.
        strip.blit(pose.image, p * kPoseWidth, 0);
    }
    std::vector<std::uint8_t> bytes;
    // The order of kLayerColours fixes the order of the layers in the file, and decode_pose relies
    // on it.
    for (std::uint8_t colour : kLayerColours)
        append_bit_rows(bytes, strip, 0, 0, kPeopleRowBytes, kPoseHeight, colour);
    return bytes;
}

shooter_data::IndexedImage decode_pose(std::span<const std::uint8_t> file, int p) {
    shooter_data::IndexedImage image(kPoseWidth, kPoseHeight, 11);
    for (int y = 0; y < kPoseHeight; ++y)
        for (int x = 0; x < kPoseWidth; ++x)
            if ((x + y) % 2 == 1) image.set(x, y, kGround);
    // Pose 3 in layer 1 starts at byte 1600 + 15 = 1615; the 50-byte stride then steps over the
    // other nine poses to its next row.
    for (std::size_t layer = 0; layer < kLayerColours.size(); ++layer)
        paint_bit_rows(image,
                       file.subspan(layer * kPeopleLayerBytes + static_cast<std::size_t>(5 * p)),
                       kPoseWidth / 8, kPeopleRowBytes, kPoseHeight, 0, 0, kLayerColours[layer]);
    return image;
}

}  // namespace crates_data

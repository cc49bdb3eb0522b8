// "ludki.bin": the ten poses of the two people, 40 x 32 pixels each, in three one-bit layers
// (painted in colours 0, 15 and 12 in that order over the ground). Each layer is 32 rows of
// 50 bytes, pose p in bytes 5p .. 5p + 4 of every row. Made from assets/crates/ludki.txt,
// whose pictures use colours 0, 15 and 12 and colour 6 for the ground (no layer).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/crates_data/picture_book.h"
#include "tools/shooter_data/indexed_image.h"

namespace crates_data {

inline constexpr int kPoses = 10;
inline constexpr int kPoseWidth = 40;
inline constexpr int kPoseHeight = 32;
inline constexpr int kPeopleRowBytes = kPoses * kPoseWidth / 8;  // 50
inline constexpr int kPeopleLayerBytes = kPeopleRowBytes * kPoseHeight;
inline constexpr std::array<std::uint8_t, 3> kLayerColours = {0, 15, 12};
inline constexpr std::uint8_t kGround = 6;
// A walking person moves one byte column at a time and its old place is only covered by the
// new copy, so the first and the last byte column of a pose must be bare ground.
inline constexpr int kFirstPersonPixel = 8;
inline constexpr int kLastPersonPixel = kPoseWidth - 9;

std::vector<std::uint8_t> people_file(const PictureBook& book);

// Pose p over the ground pattern (colour 6 on 11, as on the path), layers painted in order.
shooter_data::IndexedImage decode_pose(std::span<const std::uint8_t> file, int p);

}  // namespace crates_data

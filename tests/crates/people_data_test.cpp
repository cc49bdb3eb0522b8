// "ludki.bin" as the build stages it, checked against how the game paints and moves the
// people: three layers (black, white, light red) over the ground pattern, ten 40 x 32 poses
// side by side, copied one byte column further every second frame step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "crates/ekran.h"
#include "support/run_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using pc::testing::read_run_file;

constexpr int kPoseWidth = 8 * crates::kPoseBytes;
constexpr int kGround = -1;

// A pose as the game paints it: the layers in order, a later one winning; kGround where no
// layer has a bit.
struct Pose {
    std::array<int, kPoseWidth * crates::kPeopleRows> pixels{};
    std::array<int, 3> layer_bits{};
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= kPoseWidth || y >= crates::kPeopleRows) return kGround;
        return pixels[static_cast<std::size_t>(y * kPoseWidth + x)];
    }
    bool operator==(const Pose& o) const { return pixels == o.pixels; }
};

Pose decode(const Bytes& file, int p) {
    Pose pose;
    pose.pixels.fill(kGround);
    for (std::size_t layer = 0; layer < 3; ++layer)
        for (int y = 0; y < crates::kPeopleRows; ++y)
            for (int x = 0; x < kPoseWidth; ++x) {
                const std::size_t at = layer * crates::kPeopleLayer +
                                       static_cast<std::size_t>(y * crates::kPeopleRowBytes +
                                                                p * crates::kPoseBytes + x / 8);
                if (file.at(at) & (0x80 >> (x % 8))) {
                    pose.pixels[static_cast<std::size_t>(y * kPoseWidth + x)] =
                        crates::kPeopleColours[layer];
                    ++pose.layer_bits[layer];
                }
            }
    return pose;
}

class PeopleFile : public ::testing::Test {
  protected:
    void SetUp() override {
        file = read_run_file(crates::kPeopleFile);
        ASSERT_EQ(file.size(), static_cast<std::size_t>(crates::kPeopleBytes));
        for (int p = 0; p < crates::kPoses; ++p) poses.push_back(decode(file, p));
    }
    Bytes file;
    std::vector<Pose> poses;
};

TEST_F(PeopleFile, EveryPoseHasItsOutlineWhiteAndLightRed) {
    for (int p = 0; p < crates::kPoses; ++p)
        for (std::size_t layer = 0; layer < 3; ++layer)
            EXPECT_GT(poses[static_cast<std::size_t>(p)].layer_bits[layer], 0)
                << "pose " << p << " layer " << layer;
}

TEST_F(PeopleFile, TheOuterByteColumnsAreGroundSoAStepLeavesNoTrail) {
    // A walking person moves one byte column; the column it leaves is covered only by the
    // new copy's first or last byte column.
    for (int p = 0; p < crates::kPoses; ++p)
        for (int y = 0; y < crates::kPeopleRows; ++y)
            for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39})
                EXPECT_EQ(poses[static_cast<std::size_t>(p)].at(x, y), kGround)
                    << "pose " << p << " at " << x << ", " << y;
}

TEST_F(PeopleFile, WhiteAndLightRedAreOutlinedInBlackAgainstTheGround) {
    // The ground is a fine checkerboard of brown and light cyan; without a black edge the
    // colours of a person would run into it.
    for (int p = 0; p < crates::kPoses; ++p) {
        const Pose& pose = poses[static_cast<std::size_t>(p)];
        for (int y = 0; y < crates::kPeopleRows; ++y)
            for (int x = 0; x < kPoseWidth; ++x) {
                const int c = pose.at(x, y);
                if (c == kGround || c == 0) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    EXPECT_NE(pose.at(x + dx, y + dy), kGround)
                        << "pose " << p << " colour " << c << " at " << x << ", " << y;
            }
    }
}

TEST_F(PeopleFile, EachAnimationAlternatesTwoDifferentPictures) {
    // Standing and waving; the two steps of each walk; the two people are different people.
    struct Pair {
        int a, b;
    };
    for (Pair pair : {Pair{0, 1}, Pair{2, 3}, Pair{4, 5}, Pair{6, 7}, Pair{8, 9}, Pair{2, 4},
                      Pair{6, 8}, Pair{2, 6}, Pair{3, 7}, Pair{4, 8}, Pair{5, 9}, Pair{0, 8}}) {
        EXPECT_FALSE(poses[static_cast<std::size_t>(pair.a)] ==
                     poses[static_cast<std::size_t>(pair.b)])
            << "poses " << pair.a << " and " << pair.b;
    }
}

}  // namespace

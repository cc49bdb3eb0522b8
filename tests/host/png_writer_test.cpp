/*
 * Checks the PNG writer by reading its files back, by comparing the bytes of two files, and by
 * making it fail. Both writer and reader report trouble as text, where an empty string means
 * success, so each test looks at that text first. The files go to the system's temporary directory
 * and are removed at the end of a test.
 */
#include "host/core/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/core/png_reader.h"
#include "platform/vga_renderer.h"
#include "support/full_disk.h"

namespace pc::host {
namespace {

// Only builds the path and creates nothing. The process id keeps test processes running at the
// same time from writing to each other's files.
std::filesystem::path temp_file(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("pc-png-" + std::to_string(::getpid()) + "-" + name);
}

std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    // Stream buffer iterators take every byte, where formatted reading would skip white space. A
    // file that can't be opened gives an empty string, so two missing files would compare equal;
    // the caller asserts both writes first.
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(PngWriter, PixelsComeBackExactlyAndOpaque) {
    const int w = 5, h = 3;
    std::vector<std::uint32_t> pixels(w * h);
    // No two pixels are alike, so swapped rows, columns or colour channels show up. With i at most
    // 14 the largest value is 255, and nothing wraps in the casts.
    for (int i = 0; i < w * h; ++i)
        pixels[i] =
            VgaRenderer::rgba(static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i),
                              static_cast<std::uint8_t>(i * 5 + 1));
    pixels[0] &= 0x00FFFFFFu;  // a transparent input pixel is written opaque
    const auto path = temp_file("round.png");
    ASSERT_EQ(write_png(path.string(), pixels, w, h), "");
    const PngPicture pic = read_png(path.string());
    ASSERT_EQ(pic.error, "");
    ASSERT_EQ(pic.width, w);
    ASSERT_EQ(pic.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(pic.at(x, y), pixels[y * w + x] | 0xFF000000u) << x << "," << y;
    std::filesystem::remove(path);
}

TEST(PngWriter, TheSamePictureGivesTheSameBytes) {
    std::vector<std::uint32_t> pixels(640 * 480, VgaRenderer::rgba(0, 0, 170));
    const auto a = temp_file("a.png"), b = temp_file("b.png");
    ASSERT_EQ(write_png(a.string(), pixels, 640, 480), "");
    ASSERT_EQ(write_png(b.string(), pixels, 640, 480), "");
    EXPECT_EQ(file_bytes(a), file_bytes(b));
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

TEST(PngWriter, FailuresAreReported) {
    std::vector<std::uint32_t> pixels(4);
    // Four pixels do fill 2x2, so only the path can be at fault here, and the message must name
    // it. The 3x2 picture below needs six.
    EXPECT_NE(write_png("/nonexistent-dir/x.png", pixels, 2, 2).find("/nonexistent-dir/x.png"),
              std::string::npos);
    EXPECT_NE(write_png(temp_file("small.png").string(), pixels, 3, 2), "");  // too few pixels
    EXPECT_NE(read_png("/nonexistent-dir/x.png").error, "");
}

// A full disk is a failure named with the file; what the path named is left in place
// (a device, a pipe), never removed.
TEST(PngWriter, AFullDiskIsReportedAndTheFileLeftAlone) {
    const std::filesystem::path dir = temp_file("full");
    std::filesystem::create_directories(dir);
    const std::string full = pc::testing::full_disk_file(dir);
    if (full.empty()) GTEST_SKIP() << "this system has no /dev/full";
    const std::vector<std::uint32_t> pixels(640 * 480, 0xFF336699u);
    // On /dev/full every write fails for lack of space although opening succeeds. With buffered
    // output such an error may come only at the flush, so success can't be judged from the opening
    // alone.
    const std::string error = write_png(full, pixels, 640, 480);
    EXPECT_NE(error.find(full), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(full)) << full << " was removed";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pc::host

// The generated jump samples in the run directory, as the card and the sample set need
// them: valid wave headers, one slot of data at most, distinct friendly sounds that start
// and end on the zero line and stay well below clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "hurdles/sample_set.h"
#include "tools/common/loudness.h"

namespace {

namespace fs = std::filesystem;

struct WavFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t u32(std::size_t at) const {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    }
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    std::string tag(std::size_t at) const {
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    }
    std::vector<std::uint8_t> data() const {
        return {bytes.begin() + hurdles::kWavHeader, bytes.end()};
    }
};

std::vector<WavFile> staged_samples() {
    std::vector<WavFile> files;
    for (const auto& entry : fs::directory_iterator(PC_RUN_DIR)) {
        const std::string name = entry.path().filename().string();
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        if (!entry.is_regular_file() || upper.size() < 4 ||
            upper.compare(upper.size() - 4, 4, ".WAV") != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({name, {std::istreambuf_iterator<char>(in), {}}});
    }
    std::sort(files.begin(), files.end(),
              [](const WavFile& a, const WavFile& b) { return a.name < b.name; });
    return files;
}

// The card's rate at the time constant the game sets (1 000 000 / 86).
constexpr std::uint32_t kCardRate = 11628;
constexpr int kFullScale = 127;

class SamplesDataTest : public ::testing::Test {
  protected:
    static const std::vector<WavFile>& files() {
        static const std::vector<WavFile> staged = staged_samples();
        return staged;
    }
};

TEST_F(SamplesDataTest, AtLeastEightSamplesWithDosNames) {
    ASSERT_GE(files().size(), 8u);
    const std::regex dos_name("[A-Z0-9_]{1,8}\\.WAV");
    for (const WavFile& f : files()) EXPECT_TRUE(std::regex_match(f.name, dos_name)) << f.name;
}

TEST_F(SamplesDataTest, HeadersAreCanonicalEightBitMonoAtTheCardsRate) {
    for (const WavFile& f : files()) {
        SCOPED_TRACE(f.name);
        ASSERT_GT(f.bytes.size(), static_cast<std::size_t>(hurdles::kWavHeader));
        EXPECT_EQ(f.tag(0), "RIFF");
        EXPECT_EQ(f.u32(4), f.bytes.size() - 8);
        EXPECT_EQ(f.tag(8), "WAVE");
        EXPECT_EQ(f.tag(12), "fmt ");
        EXPECT_EQ(f.u32(16), 16u);
        EXPECT_EQ(f.u16(20), 1);  // PCM
        EXPECT_EQ(f.u16(22), 1);  // mono
        EXPECT_EQ(f.u32(24), kCardRate);
        EXPECT_EQ(f.u32(28), kCardRate);  // bytes per second
        EXPECT_EQ(f.u16(32), 1);          // block align
        EXPECT_EQ(f.u16(34), 8);          // bits per sample
        EXPECT_EQ(f.tag(36), "data");
        EXPECT_EQ(f.u32(40), f.bytes.size() - 44);  // after the 44-byte header
    }
}

TEST_F(SamplesDataTest, EachFitsOneSlotAndLastsLongEnoughToHear) {
    for (const WavFile& f : files()) {
        const std::size_t length = f.data().size();
        EXPECT_LE(length, 1250u) << f.name;           // a sample's slot in the store
        EXPECT_GE(length, kCardRate / 20) << f.name;  // 50 ms
    }
}

TEST_F(SamplesDataTest, SoundsAreCentredFadedAndWellBelowClipping) {
    for (const WavFile& f : files()) {
        SCOPED_TRACE(f.name);
        const auto data = f.data();
        ASSERT_FALSE(data.empty());
        double sum = 0;
        int peak = 0;
        for (std::uint8_t v : data) {
            sum += v;
            peak = std::max(peak, std::abs(v - 128));
        }
        EXPECT_NEAR(sum / static_cast<double>(data.size()), 128.0, 3.0);
        EXPECT_LE(peak, kFullScale * 8 / 10);  // at most 80 % of full scale
        EXPECT_GE(peak, kFullScale / 4);       // and clearly audible
        // Starts and ends on the zero line, fading in and out over a few samples.
        EXPECT_LE(std::abs(data.front() - 128), 1);
        EXPECT_LE(std::abs(data.back() - 128), 1);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_LE(std::abs(data[i] - 128), peak / 4) << "sample " << i;
            EXPECT_LE(std::abs(data[data.size() - 1 - i] - 128), peak / 4) << "from the end " << i;
        }
    }
}

// Every round is heard as loud as the others: the samples' RMS levels over their own
// durations lie within 1 dB of each other.
TEST_F(SamplesDataTest, EveryRoundSoundsAlikeLoud) {
    double lowest = 0, highest = -200;
    for (const WavFile& f : files()) {
        std::vector<float> x;
        for (std::uint8_t v : f.data()) x.push_back(static_cast<float>(v - 128) / 128.0f);
        const tools::Loudness l = tools::loudness(std::span<const float>(x), kCardRate);
        ASSERT_TRUE(l.sounds) << f.name;
        const double db = tools::to_db(l.rms);
        lowest = std::min(lowest, db);
        highest = std::max(highest, db);
        EXPECT_GT(db, -20.0) << f.name << " is faint";
    }
    EXPECT_LE(highest - lowest, 1.0) << "from " << lowest << " to " << highest << " dBFS";
}

// How far apart two sounds are: the mean absolute difference of their samples, the
// shorter one continued with silence.
double distance(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    const std::size_t n = std::max(a.size(), b.size());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int va = i < a.size() ? a[i] : 128;
        const int vb = i < b.size() ? b[i] : 128;
        sum += std::abs(va - vb);
    }
    return sum / static_cast<double>(n);
}

TEST_F(SamplesDataTest, EverySoundIsADifferentOne) {
    for (std::size_t i = 0; i < files().size(); ++i)
        for (std::size_t j = i + 1; j < files().size(); ++j)
            EXPECT_GT(distance(files()[i].data(), files()[j].data()), 4.0)
                << files()[i].name << " and " << files()[j].name;
}

}  // namespace

/*
 * Draws the samples as bands stacked down a white RGB canvas and hands the finished picture to the
 * PNG writer. The canvas size is fixed first, from the number of samples. Each band then gets its
 * label, its guide lines and its wave, in that order, because later pixels replace earlier ones.
 * Every pixel goes through one clipping method, so text or lines that run over the edge are simply
 * cut.
 */
#include "tools/hurdles_samples/waveform_sheet.h"

#include <algorithm>
#include <array>

#include "tools/hurdles_samples/recipe.h"
#include "tools/shooter_data/png_writer.h"

namespace hurdles_samples {

namespace {

// A 3x5 letter set for the labels: five rows of three dots, the leftmost the highest bit.
struct Glyph {
    char c;
    std::array<std::uint8_t, 5> rows;
};
// For 'A' the rows 2, 5, 7 are the dots 010, 101, 111. Lower-case letters and the space have no
// entry.
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'.', {0, 0, 0, 0, 2}}, {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}},
    {'5', {7, 4, 6, 1, 6}}, {'6', {3, 4, 6, 5, 2}}, {'7', {7, 1, 2, 2, 2}}, {'8', {2, 5, 2, 5, 2}},
    {'9', {2, 5, 3, 1, 6}}, {'_', {0, 0, 0, 0, 7}},
};

constexpr int kScale = 3;
constexpr int kLabel = 24;
// Half of this is 66, and the wave strays at most 64 rows from the zero line, so it stays inside
// its own band.
constexpr int kWave = 132;
constexpr int kGap = 10;
constexpr int kMargin = 8;

class Sheet {
  public:
    Sheet(int width, int height) : image_{width, height, {}} {
        image_.rgb.assign(static_cast<std::size_t>(width * height * 3), 255);
    }
    void put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        const auto i = static_cast<std::size_t>((y * image_.width + x) * 3);
        image_.rgb[i] = r;
        image_.rgb[i + 1] = g;
        image_.rgb[i + 2] = b;
    }
    // Each character advances x by 12 pixels, three dots and one blank at scale 3. One without a
    // glyph draws nothing but still advances, leaving a gap.
    void text(int x, int y, const std::string& s) {
        for (char c : s) {
            for (const Glyph& g : kGlyphs) {
                if (g.c != c) continue;
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (g.rows[static_cast<std::size_t>(row)] & (4 >> col))
                            for (int dy = 0; dy < kScale; ++dy)
                                for (int dx = 0; dx < kScale; ++dx)
                                    put(x + col * kScale + dx, y + row * kScale + dy, 0, 0, 0);
            }
            x += 4 * kScale;
        }
    }
    const shooter_data::RgbImage& image() const { return image_; }

  private:
    shooter_data::RgbImage image_;
};

}  // namespace

void write_waveform_sheet(const std::filesystem::path& path,
                          const std::vector<NamedSample>& samples) {
    const int width = static_cast<int>(kMaxDataBytes) + 2 * kMargin;
    const int band = kLabel + kWave + kGap;
    // Two samples give 2 * 166 + 8 = 340 rows; an empty list still gives a sheet of 8 rows.
    Sheet sheet(width, static_cast<int>(samples.size()) * band + kMargin);
    int top = kMargin;
    for (const NamedSample& s : samples) {
        sheet.text(kMargin, top, s.name);
        const int zero = top + kLabel + kWave / 2;
        for (int x = 0; x < static_cast<int>(kMaxDataBytes); ++x) {
            // Where the slot ends, the limits of full scale and the zero line.
            const bool inside = x < static_cast<int>(s.bytes.size());
            // The guide lines run the full width, also past the end of a short sample; the wave is
            // drawn after them and so lies on top.
            sheet.put(kMargin + x, zero, 190, 190, 190);
            sheet.put(kMargin + x, zero - 64, inside ? 240 : 250, 210, 210);
            sheet.put(kMargin + x, zero + 64, inside ? 240 : 250, 210, 210);
            if (!inside) continue;
            // A line from the sample before to this one.
            const int v = s.bytes[static_cast<std::size_t>(x)];
            // The first column has no sample before it, so it compares with itself and paints a
            // single dot.
            const int before = x > 0 ? s.bytes[static_cast<std::size_t>(x - 1)] : v;
            // Rows grow downwards, hence the minus: 255 lands 63 rows above the zero line, 128 on
            // it and 0 lands 64 below.
            const int y0 = zero - (v - 128) / 2;
            const int y1 = zero - (before - 128) / 2;
            for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
                sheet.put(kMargin + x, y, 30, 60, 200);
        }
        top += band;
    }
    shooter_data::write_png(path, sheet.image());
}

}  // namespace hurdles_samples

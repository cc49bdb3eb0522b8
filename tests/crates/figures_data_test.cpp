// The four figure-set files as the build stages them, checked against what the game does with
// them: it reads a fixed number of 104-byte figures, lays the first drawing of a kind on a
// board and sends any drawing of the kind on a crate, whose white panel covers columns 2-29
// of the figure; the arrows of a set lie on the four boards in slot order.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int kWidth = 32;

struct Figure {
    std::array<bool, kWidth * crates::kFigureRows> pixels{};
    bool at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    int count() const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), true)); }
    bool operator==(const Figure&) const = default;
};

std::vector<Figure> decode(const Bytes& file) {
    std::vector<Figure> figures(file.size() / crates::kFigureBytes);
    for (std::size_t k = 0; k < figures.size(); ++k)
        for (int y = 0; y < crates::kFigureRows; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t byte =
                    file[k * crates::kFigureBytes + static_cast<std::size_t>(y * 4 + x / 8)];
                figures[k].pixels[static_cast<std::size_t>(y * kWidth + x)] =
                    (byte & (0x80 >> (x % 8))) != 0;
            }
    return figures;
}

int difference(const Figure& a, const Figure& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

struct SetCase {
    int set;       // index in crates::kFigureSets
    int variants;  // drawings of one kind, consecutive (1: every figure is its own kind)
};
constexpr std::array<SetCase, 4> kSets = {{{0, 3}, {1, 1}, {2, 4}, {3, 1}}};

// The smallest change a child can be expected to see: a blob of 4 x 4 pixels, the size of a
// die's dot.
constexpr int kVisibleDifference = 16;

TEST(FigureSets, EveryFileHoldsExactlyTheFiguresTheGameReads) {
    for (const crates::FigureSet& set : crates::kFigureSets) {
        SCOPED_TRACE(set.file);
        EXPECT_EQ(read_run_file(set.file).size(),
                  static_cast<std::size_t>(set.figures * crates::kFigureBytes));
    }
}

TEST(FigureSets, EveryFigureIsDrawnInBoldLinesAndStaysOnTheCratePanel) {
    for (const crates::FigureSet& set : crates::kFigureSets) {
        const std::vector<Figure> figures = decode(read_run_file(set.file));
        ASSERT_EQ(static_cast<int>(figures.size()), set.figures) << set.file;
        for (std::size_t k = 0; k < figures.size(); ++k) {
            SCOPED_TRACE(std::string(set.file) + " figure " + std::to_string(k));
            EXPECT_GT(figures[k].count(), 0);
            // Bold lines: no pixel stands alone without a neighbour beside, above or below.
            for (int y = 0; y < crates::kFigureRows; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    if (!figures[k].at(x, y)) continue;
                    const bool joined = (x > 0 && figures[k].at(x - 1, y)) ||
                                        (x + 1 < kWidth && figures[k].at(x + 1, y)) ||
                                        (y > 0 && figures[k].at(x, y - 1)) ||
                                        (y + 1 < crates::kFigureRows && figures[k].at(x, y + 1));
                    EXPECT_TRUE(joined) << "lone pixel at " << x << ", " << y;
                }
            // Columns 0, 1, 30 and 31 lie on the crate's frame and the sky line inside it.
            for (int y = 0; y < crates::kFigureRows; ++y)
                for (int x : {0, 1, 30, 31}) EXPECT_FALSE(figures[k].at(x, y)) << x << ", " << y;
        }
    }
}

TEST(FigureSets, DrawingsOfAKindDifferFromEachOtherAndOtherKindsMoreSo) {
    for (const SetCase& c : kSets) {
        const crates::FigureSet& set = crates::kFigureSets[static_cast<std::size_t>(c.set)];
        const std::vector<Figure> figures = decode(read_run_file(set.file));
        ASSERT_EQ(static_cast<int>(figures.size()), set.figures) << set.file;
        for (int a = 0; a < set.figures; ++a)
            for (int b = a + 1; b < set.figures; ++b) {
                SCOPED_TRACE(std::string(set.file) + " figures " + std::to_string(a) + " and " +
                             std::to_string(b));
                EXPECT_GE(difference(figures[static_cast<std::size_t>(a)],
                                     figures[static_cast<std::size_t>(b)]),
                          kVisibleDifference);
            }
        // The boards show the first drawing of each kind: those must be told apart easily.
        for (int a = 0; a < set.figures; a += c.variants)
            for (int b = a + c.variants; b < set.figures; b += c.variants) {
                SCOPED_TRACE(std::string(set.file) + " boards " + std::to_string(a) + " and " +
                             std::to_string(b));
                EXPECT_GE(difference(figures[static_cast<std::size_t>(a)],
                                     figures[static_cast<std::size_t>(b)]),
                          2 * kVisibleDifference);
            }
    }
}

// The tally strokes of a digit (its fourth drawing) as a child counts them: upright strokes,
// five being four crossed by a slash.
struct Tally {
    struct Stroke {
        int left, right;  // columns
        int clear_rows;   // longest run of rows with nothing beside the stroke
    };
    std::vector<Stroke> strokes;
    int slash_left = kWidth, slash_right = -1;  // columns of the pixels in no stroke
};

// A stroke is made of the pixels of vertical runs at least a quarter of the figure's height;
// every other pixel belongs to the slash.
Tally read_tally(const Figure& f) {
    constexpr int kUpright = 7;
    std::array<bool, kWidth * crates::kFigureRows> upright{};
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < crates::kFigureRows;) {
            int end = y;
            while (end < crates::kFigureRows && f.at(x, end)) ++end;
            if (end - y >= kUpright)
                for (int r = y; r < end; ++r)
                    upright[static_cast<std::size_t>(r * kWidth + x)] = true;
            y = end > y ? end : y + 1;
        }
    const auto is_upright = [&](int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < crates::kFigureRows &&
               upright[static_cast<std::size_t>(y * kWidth + x)];
    };
    Tally tally;
    std::array<bool, kWidth * crates::kFigureRows> seen{};
    for (int y = 0; y < crates::kFigureRows; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (f.at(x, y) && !is_upright(x, y)) {
                tally.slash_left = std::min(tally.slash_left, x);
                tally.slash_right = std::max(tally.slash_right, x);
            }
            if (!is_upright(x, y) || seen[static_cast<std::size_t>(y * kWidth + x)]) continue;
            // One stroke: the upright pixels joined to this one.
            std::vector<std::pair<int, int>> todo{{x, y}}, pixels;
            seen[static_cast<std::size_t>(y * kWidth + x)] = true;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                pixels.push_back({px, py});
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (!is_upright(nx, ny) || seen[static_cast<std::size_t>(ny * kWidth + nx)])
                        continue;
                    seen[static_cast<std::size_t>(ny * kWidth + nx)] = true;
                    todo.push_back({nx, ny});
                }
            }
            Tally::Stroke stroke{kWidth, -1, 0};
            int top = crates::kFigureRows, bottom = -1;
            for (const auto& [px, py] : pixels) {
                stroke.left = std::min(stroke.left, px);
                stroke.right = std::max(stroke.right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
            const auto beside = [&](int column, int row) {
                return column >= 0 && column < kWidth && f.at(column, row);
            };
            for (int r = top, run = 0; r <= bottom; ++r) {
                run = beside(stroke.left - 1, r) || beside(stroke.right + 1, r) ? 0 : run + 1;
                stroke.clear_rows = std::max(stroke.clear_rows, run);
            }
            tally.strokes.push_back(stroke);
        }
    return tally;
}

// Digit d as tally strokes: d upright strokes up to four; five is four crossed by a slash that
// reaches past both outer ones; from six on that group and d - 5 strokes more. Each stroke
// stands clear of the slash and of the other strokes for at least three times its width, so
// that it reads as a line of its own and can be counted.
TEST(FigureSets, TallyStrokesCanBeCounted) {
    const crates::FigureSet& set = crates::kFigureSets[2];
    const std::vector<Figure> figures = decode(read_run_file(set.file));
    ASSERT_EQ(static_cast<int>(figures.size()), set.figures);
    for (int d = 1; d <= 9; ++d) {
        SCOPED_TRACE("digit " + std::to_string(d));
        const Tally tally = read_tally(figures[static_cast<std::size_t>(4 * d + 3)]);
        ASSERT_EQ(static_cast<int>(tally.strokes.size()), d < 5 ? d : d - 1);
        for (const Tally::Stroke& s : tally.strokes)
            EXPECT_GE(s.clear_rows, 3 * (s.right - s.left + 1)) << "stroke at column " << s.left;
        if (d < 5) {
            EXPECT_EQ(tally.slash_right, -1) << "a slash over fewer than five";
            continue;
        }
        // The group of five: the four strokes that the slash crosses.
        int crossed = 0, group_left = kWidth, group_right = -1;
        for (const Tally::Stroke& s : tally.strokes)
            if (s.left > tally.slash_left && s.right < tally.slash_right) {
                ++crossed;
                group_left = std::min(group_left, s.left);
                group_right = std::max(group_right, s.right);
            }
        EXPECT_GE(crossed, 4);
        EXPECT_LT(tally.slash_left, group_left);
        EXPECT_GT(tally.slash_right, group_right);
    }
}

// Arrow i of a set lies on board i from the left and points up, right, down and left.
struct Way {
    int dx, dy;
};
constexpr std::array<Way, 4> kWays = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// The arrows are drawn in the square of columns 3-28 and rows 0-25 (centre 15.5, 12.5).
constexpr int kSquareLeft = 3, kSquare = 26;

// How far the drawing reaches from the centre of the square in the given way, in pixels.
double reach(const Figure& f, Way way) {
    double best = -kSquare;
    for (int y = 0; y < crates::kFigureRows; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (f.at(x, y))
                best = std::max(best, (x - (kSquareLeft + 12.5)) * way.dx + (y - 12.5) * way.dy);
    return best;
}

Figure turned_clockwise(const Figure& f) {
    Figure out;
    for (int y = 0; y < kSquare; ++y)
        for (int x = 0; x < kSquare; ++x)
            out.pixels[static_cast<std::size_t>(y * kWidth + kSquareLeft + x)] =
                f.at(kSquareLeft + y, kSquare - 1 - x);
    return out;
}

TEST(ArrowSets, EveryArrowPointsTheWayOfItsBoardAndItsTipReachesFarthest) {
    const crates::FigureSet& set = crates::kFigureSets[3];
    const std::vector<Figure> arrows = decode(read_run_file(set.file));
    ASSERT_EQ(static_cast<int>(arrows.size()), set.figures);
    for (int n = 0; n < set.figures / 4; ++n)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("set " + std::to_string(n) + " arrow " + std::to_string(i));
            const Figure& arrow = arrows[static_cast<std::size_t>(4 * n + i)];
            const Way way = kWays[static_cast<std::size_t>(i)];
            EXPECT_GT(reach(arrow, way), reach(arrow, {-way.dx, -way.dy}));
            // Outside the square nothing is drawn (it is what the quarter turns keep).
            for (int y = 0; y < crates::kFigureRows; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    if (x < kSquareLeft || x >= kSquareLeft + kSquare) {
                        EXPECT_FALSE(arrow.at(x, y)) << x << ", " << y;
                    }
                }
        }
}

TEST(ArrowSets, TheFourArrowsOfASetAreOneDrawingTurnedAQuarterEachTime) {
    const crates::FigureSet& set = crates::kFigureSets[3];
    const std::vector<Figure> arrows = decode(read_run_file(set.file));
    ASSERT_EQ(static_cast<int>(arrows.size()), set.figures);
    for (int n = 0; n < set.figures / 4; ++n)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("set " + std::to_string(n) + " arrow " + std::to_string(i));
            EXPECT_EQ(arrows[static_cast<std::size_t>(4 * n + (i + 1) % 4)],
                      turned_clockwise(arrows[static_cast<std::size_t>(4 * n + i)]));
        }
}

}  // namespace

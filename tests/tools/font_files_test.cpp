// The font and emblem files in the run directory, read as the programs read them: sizes,
// glyph tables that never lead outside the file, two-colour glyphs whose edge layer rings
// the letter, and glyphs and texts that fit the places the programs draw them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using pc::testing::read_run_file;

// Mazovia bytes of a UTF-8 text made of ASCII and the Polish letters.
std::string mazovia(std::string_view utf8) {
    static const std::pair<std::string_view, char> kPolish[] = {
        {"ą", '\x86'}, {"ć", '\x8D'}, {"Ą", '\x8F'}, {"Ę", '\x90'}, {"ę", '\x91'}, {"ł", '\x92'},
        {"Ć", '\x95'}, {"Ś", '\x98'}, {"Ł", '\x9C'}, {"ś", '\x9E'}, {"Ź", '\xA0'}, {"Ż", '\xA1'},
        {"ó", '\xA2'}, {"Ó", '\xA3'}, {"ń", '\xA4'}, {"Ń", '\xA5'}, {"ź", '\xA6'}, {"ż", '\xA7'}};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out.push_back(utf8[i++]);
            continue;
        }
        bool found = false;
        for (const auto& [letter, code] : kPolish) {
            if (utf8.substr(i, letter.size()) == letter) {
                out.push_back(code);
                i += letter.size();
                found = true;
                break;
            }
        }
        if (!found) {
            ADD_FAILURE() << "no Mazovia code in " << utf8;
            return out;
        }
    }
    return out;
}

const std::string kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kSmall = "abcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "0123456789";
const std::string kPolishLetters = mazovia("ąćĄĘęłĆŚŁśŹŻóÓńŃźż");
const std::string kPunctuation = "!-<>:,.";
const std::string kAllLetters = kCapitals + kSmall + kDigits + kPolishLetters;
const std::string kNeeded = kAllLetters + kPunctuation;

// A glyph record of a proportional font: w, h, rise, advance, then the layers.
struct Glyph {
    int width_bytes = 0, rows = 0, rise = 0, advance = 0;
    std::vector<const std::uint8_t*> layers;
    bool on(int layer, int x, int y) const {
        if (x < 0 || y < 0 || x >= width_bytes * 8 || y >= rows) return false;
        return (layers[layer][y * width_bytes + x / 8] & (0x80 >> (x % 8))) != 0;
    }
    int ink_columns() const {  // up to the rightmost pixel of any layer
        int width = 0;
        for (std::size_t l = 0; l < layers.size(); ++l)
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < width_bytes * 8; ++x)
                    if (on(static_cast<int>(l), x, y)) width = std::max(width, x + 1);
        return width;
    }
    std::optional<std::pair<int, int>> ink_rows(int layer) const {  // first and last row
        std::optional<std::pair<int, int>> span;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width_bytes * 8; ++x)
                if (on(layer, x, y)) span = {span ? span->first : y, y};
        return span;
    }
};

// The record that code c's table entry points at, if it lies wholly inside the file.
std::optional<Glyph> glyph_of(const Bytes& font, std::uint8_t c, int layer_count) {
    if (font.size() < 512) return std::nullopt;
    const std::size_t start = 512 + (font[2 * c] | (font[2 * c + 1] << 8));
    if (start + 4 > font.size()) return std::nullopt;
    Glyph g{font[start], font[start + 1], font[start + 2], font[start + 3], {}};
    const std::size_t layer_size = static_cast<std::size_t>(g.width_bytes) * g.rows;
    if (start + 4 + layer_count * layer_size > font.size()) return std::nullopt;
    for (int l = 0; l < layer_count; ++l) g.layers.push_back(&font[start + 4 + l * layer_size]);
    return g;
}

Glyph glyph(const Bytes& font, char c, int layer_count = 2) {
    const auto g = glyph_of(font, static_cast<std::uint8_t>(c), layer_count);
    return g ? *g : Glyph{};
}

class FontFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        font24_ = read_run_file("font24.2kf");
        font18_ = read_run_file("font18.1kf");
        e14x8_ = read_run_file("e14x8.fon");
        z_bin_ = read_run_file("Z.BIN");
        znaczek_ = read_run_file("znaczek.bin");
    }
    static inline Bytes font24_, font18_, e14x8_, z_bin_, znaczek_;
};

TEST_F(FontFiles, SizesAreThoseTheProgramsRead) {
    EXPECT_EQ(e14x8_.size(), 3584u);
    EXPECT_EQ(z_bin_.size(), 2048u);
    EXPECT_EQ(znaczek_.size(), 512u);
    EXPECT_GT(font24_.size(), 512u);
    EXPECT_LE(font24_.size(), 27180u) << "the loaders read only the first 27 180 bytes";
    EXPECT_GT(font18_.size(), 512u);
    EXPECT_LT(font18_.size(), 65000u);
}

TEST_F(FontFiles, EveryTableEntryLeadsToARecordInsideTheFile) {
    const struct {
        const char* name;
        const Bytes* font;
        int layers;
    } fonts[] = {{"font24.2kf", &font24_, 2}, {"font18.1kf", &font18_, 1}};
    for (const auto& font : fonts) {
        for (int c = 0; c < 256; ++c) {
            const auto g = glyph_of(*font.font, static_cast<std::uint8_t>(c), font.layers);
            ASSERT_TRUE(g) << font.name << " code " << c << " runs past the end of the file";
            EXPECT_GE(g->width_bytes, 1) << font.name << " code " << c;
            EXPECT_GE(g->rows, 1) << font.name << " code " << c;
        }
        for (char c : kNeeded) {
            EXPECT_TRUE(glyph(*font.font, c, font.layers).ink_rows(0))
                << font.name << ": no pixels for code " << int(static_cast<unsigned char>(c));
        }
    }
}

TEST_F(FontFiles, EdgeLayerRingsTheLetterWithoutCoveringIt) {
    for (char c : kNeeded) {
        const Glyph g = glyph(font24_, c);
        SCOPED_TRACE(testing::Message() << "code " << int(static_cast<unsigned char>(c)));
        for (int y = -1; y <= g.rows; ++y) {
            for (int x = -1; x <= g.width_bytes * 8; ++x) {
                const bool letter = g.on(0, x, y);
                const bool edge = g.on(1, x, y);
                ASSERT_FALSE(letter && edge) << "edge over the letter at " << x << "," << y;
                bool touches_letter = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) touches_letter |= g.on(0, x + dx, y + dy);
                if (edge) {
                    ASSERT_TRUE(touches_letter) << "stray edge pixel at " << x << "," << y;
                }
                // The letter is enclosed by its edge (no letter pixel has a side open to the
                // background), so it stands out on any background; none lies outside the
                // record.
                if (letter) {
                    const int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& d : sides) {
                        ASSERT_TRUE(g.on(0, x + d[0], y + d[1]) || g.on(1, x + d[0], y + d[1]))
                            << "letter open to the background at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(FontFiles, LettersSitOnTheBaselineAndDescendersGoBelowIt) {
    // The letter's lowest row is the row above the reference row (record row rise − 1);
    // descenders and ogoneks reach below the reference row.
    const std::string on_baseline =
        "ABCDEFGHIKLMNOPRSTUVWXYZacemnorsuvwxz0123456789" + mazovia("ĆŚŁŹŻÓŃćśźżóń");
    for (char c : on_baseline) {
        const Glyph g = glyph(font24_, c);
        const auto rows = g.ink_rows(0);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->second, g.rise - 1) << "code " << int(static_cast<unsigned char>(c));
    }
    for (char c : "gjpqy" + mazovia("ąęĄĘ")) {
        const Glyph g = glyph(font24_, c);
        const auto rows = g.ink_rows(0);
        ASSERT_TRUE(rows);
        EXPECT_GT(rows->second, g.rise) << "code " << int(static_cast<unsigned char>(c));
    }
    const auto capital = glyph(font24_, 'H').ink_rows(0);
    ASSERT_TRUE(capital);
    const int cap_height = capital->second - capital->first + 1;
    EXPECT_GE(cap_height, 26) << "capitals must be large for young children";
    EXPECT_LE(cap_height, 32);
    // Accents stand above the plain letter.
    const std::pair<char, std::string> accented[] = {{'S', mazovia("Ś")}, {'Z', mazovia("Ż")},
                                                     {'O', mazovia("Ó")}, {'s', mazovia("ś")},
                                                     {'z', mazovia("ź")}, {'n', mazovia("ń")}};
    for (const auto& [plain, polish] : accented) {
        EXPECT_GE(glyph(font24_, polish[0]).rise, glyph(font24_, plain).rise + 3) << polish;
    }
}

TEST_F(FontFiles, EveryLetterFitsASymbolFrame) {
    // Symbols are centred in 48×48 frames: left column 23 − advance / 2, top row
    // 23 − h / 2. Each glyph must stay 3 pixels inside the frame.
    for (char c : kAllLetters) {
        const Glyph g = glyph(font24_, c);
        SCOPED_TRACE(testing::Message() << "code " << int(static_cast<unsigned char>(c)));
        EXPECT_LE(g.ink_columns(), 40);
        EXPECT_LE(g.rows, 40);
        const int left = 23 - g.advance / 2;
        const int top = 23 - g.rows / 2;
        EXPECT_GE(left, 3);
        EXPECT_LE(left + g.ink_columns() - 1, 44);
        EXPECT_GE(top, 3);
        EXPECT_LE(top + g.rows - 1, 44);
    }
}

// Where a text written like the large-text routine (space + 15, others advance +
// spacing; glyph rows from y − rise) puts its pixels.
struct Extent {
    int right = 0;  // one past the rightmost pixel
    int top = 1 << 20, bottom = -(1 << 20);
};
Extent extent(const Bytes& font, const std::string& text, int x, int y, int spacing) {
    Extent e{x};
    for (char c : text) {
        if (c == ' ') {
            x += 15;
            continue;
        }
        const Glyph g = glyph(font, c);
        e.right = std::max(e.right, x + g.ink_columns());
        e.top = std::min(e.top, y - g.rise);
        e.bottom = std::max(e.bottom, y - g.rise + g.rows - 1);
        x += g.advance + spacing;
    }
    return e;
}

TEST_F(FontFiles, ProgramTextsFitTheirPlaces) {
    const struct {
        const char* text;
        int x, y, spacing;
        int right_limit;              // first column the text must not reach
        int top_limit, bottom_limit;  // rows it must stay within
    } cases[] = {
        // The farewell line and its title, on the open farewell screen.
        {"ZAGRAJ JESZCZE KIEDYŚ !", 35, 55, 4, 620, 0, 479},
        {"DO WIDZENIA", 160, 83, 4, 640, 0, 479},
        // Banners: rows 0–59 inside a three-line bevel.
        {"START - <Enter>", 120, 44, 4, 637, 3, 56},
        {"KONIEC - <Esc>", 120, 464, 4, 637, 423, 476},
        // Option labels in frames over pixels 16–319 (hurdles 90–149, crates 105–164).
        {"LICZBA PRÓB", 32, 149, 2, 317, 108, 161},
        {"RODZAJ GRY", 32, 134, 2, 317, 93, 146},
        {"AKCENTY", 32, 294, 2, 317, 253, 306},
        // Values in boxes over pixels 360–599.
        {"STRZAMKI", 376, 149, 2, 597, 108, 161},
        {"ŚREDNIE", 376, 254, 3, 597, 213, 266},
        {"CIĄGŁA", 376, 134, 2, 597, 93, 146},
        {"PROSTA 3", 376, 134, 2, 597, 93, 146},
        // Option arrows.
        {"<", 610, 134, 4, 640, 60, 419},
        // The shooter's questions end before their answers at x = 430.
        {"Stopień trudności:", 58, 200, 2, 430, 0, 479},
        {"Pierwsza litera:", 108, 270, 2, 430, 0, 479},
        {"Trzecia litera:", 134, 410, 2, 430, 0, 479},
        {"Pierwsza cyfra:", 102, 270, 2, 430, 0, 479},
        {"Rodzaj gry:", 180, 60, 2, 430, 0, 479},
        // Digits of the choices stay clear of the dash that follows them.
        {"1", 181, 270, 2, 206, 0, 479},
        {"2", 175, 330, 2, 208, 0, 479},
        {"1", 166, 350, 2, 191, 0, 479},
        {"2", 160, 420, 2, 190, 0, 479},
        // The target pair in the target box (pixels 12–110, rows 392–453).
        {"Ww", 25, 437, 7, 111, 392, 453},
        {"Mm", 25, 437, 7, 111, 392, 453},
        {"Ąą", 25, 437, 7, 111, 392, 453},
        {"Żż", 25, 437, 7, 111, 392, 453},
        // Title letters written one by one at fixed places: each clear of the next.
        {"H", 236, 176, 1, 266, 0, 479},
        {"O", 266, 176, 1, 300, 0, 479},
        {"P", 300, 176, 1, 330, 0, 479},
        {"L", 330, 176, 1, 366, 0, 479},
        {"A", 260, 83, 0, 300, 0, 479},
        {"M", 300, 83, 0, 340, 0, 479},
    };
    for (const auto& t : cases) {
        const Extent e = extent(font24_, mazovia(t.text), t.x, t.y, t.spacing);
        EXPECT_LE(e.right, t.right_limit) << t.text;
        EXPECT_GE(e.top, t.top_limit) << t.text;
        EXPECT_LE(e.bottom, t.bottom_limit) << t.text;
    }
}

// ---- e14x8.fon ----

std::vector<std::uint8_t> cell(const Bytes& font, char c) {
    const auto* start = &font[static_cast<unsigned char>(c) * 14];
    return {start, start + 14};
}

TEST_F(FontFiles, SmallFontHasEveryPrintableCharacterAndBlanksTheRest) {
    ASSERT_EQ(e14x8_.size(), 3584u);
    std::string printable;
    for (int c = 0x21; c <= 0x7E; ++c) printable.push_back(static_cast<char>(c));
    const std::string needed = printable + kPolishLetters;
    const auto blank = [](const std::vector<std::uint8_t>& rows) {
        return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
    };
    for (int c = 0; c < 256; ++c) {
        const bool wanted = needed.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(!blank(cell(e14x8_, static_cast<char>(c))), wanted) << "code " << c;
    }
    // Every character looks different from every other: accents are there and no two
    // glyphs came out the same.
    for (std::size_t i = 0; i < needed.size(); ++i) {
        for (std::size_t j = i + 1; j < needed.size(); ++j) {
            EXPECT_NE(cell(e14x8_, needed[i]), cell(e14x8_, needed[j]))
                << "codes " << int(static_cast<unsigned char>(needed[i])) << " and "
                << int(static_cast<unsigned char>(needed[j]));
        }
    }
}

TEST_F(FontFiles, SmallFontCapitalsShareABaselineAndLeaveRoomForAccents) {
    const auto last_row = [&](char c) {
        const auto rows = cell(e14x8_, c);
        int last = -1;
        for (int r = 0; r < 14; ++r)
            if (rows[r] != 0) last = r;
        return last;
    };
    const auto first_row = [&](char c) {
        const auto rows = cell(e14x8_, c);
        for (int r = 0; r < 14; ++r)
            if (rows[r] != 0) return r;
        return 14;
    };
    const int baseline = last_row('H');
    for (char c : std::string("ABCDEFGHIKLMNOPRSTUVWXYZ") + mazovia("ĆŚŹŻÓŃŁ")) {
        EXPECT_EQ(last_row(c), baseline) << "code " << int(static_cast<unsigned char>(c));
    }
    for (char c : mazovia("ĆŚŹŻÓŃ")) {
        EXPECT_LT(first_row(c), first_row('H'))
            << "accent of code " << int(static_cast<unsigned char>(c));
    }
    for (char c : std::string("gjpqy") + mazovia("ąęĄĘ")) {
        EXPECT_GT(last_row(c), baseline) << "code " << int(static_cast<unsigned char>(c));
    }
}

// ---- emblems ----

TEST_F(FontFiles, EmblemsArePictures) {
    const struct {
        const char* name;
        const Bytes* picture;
        int side;
    } emblems[] = {{"Z.BIN", &z_bin_, 128}, {"znaczek.bin", &znaczek_, 64}};
    for (const auto& emblem : emblems) {
        ASSERT_EQ(emblem.picture->size(), static_cast<std::size_t>(emblem.side * emblem.side / 8));
        int ink = 0;
        for (std::uint8_t byte : *emblem.picture) ink += std::popcount(byte);
        const int area = emblem.side * emblem.side;
        EXPECT_GT(ink, area / 10) << emblem.name;
        EXPECT_LT(ink, area * 9 / 10) << emblem.name;
    }
}

}  // namespace

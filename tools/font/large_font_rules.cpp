/*
 * Checks a finished two-layer font against the limits it is given and returns the problems as
 * text, an empty list meaning that it passes. Glyphs are tested one by one, then the longest
 * phrase is measured by text_end, which moves the pen as draw_proportional_text does without
 * drawing. Problems are gathered rather than thrown, so one run reports them all.
 */
#include "tools/font/large_font_rules.h"

#include <algorithm>
#include <cstdio>

#include "tools/font/large_fonts.h"
#include "tools/font/mazovia.h"
#include "tools/font/proportional_font.h"

namespace fontgen {

namespace {

// Columns up to and including the rightmost pixel of any layer.
int inked_width(const ProportionalFontView::Glyph& glyph) {
    // Stored rows are whole bytes, so a glyph 2 bytes wide may have ink in 11 of its 16 columns;
    // this gives 11, and 0 for a blank glyph.
    int width = 0;
    for (int layer = 0; layer < static_cast<int>(glyph.layers.size()); ++layer) {
        for (int y = 0; y < glyph.rows; ++y) {
            for (int x = 0; x < glyph.width_bytes * 8; ++x) {
                if (glyph.pixel(layer, x, y)) width = std::max(width, x + 1);
            }
        }
    }
    return width;
}

std::string code_name(std::uint8_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

}  // namespace

std::string longest_text() {
    return to_mazovia("ZAGRAJ JESZCZE KIEDYŚ !");
}

// Returns the column just after the last ink, or the starting x when nothing is drawn. Spacing
// after the last glyph does not count.
int text_end(std::span<const std::uint8_t> font, std::string_view text, int x, int spacing) {
    const ProportionalFontView view(font, 2);
    int end = x;
    for (char c : text) {
        if (c == ' ') {
            x += kSpaceAdvance;
            continue;
        }
        const auto glyph = view.glyph(static_cast<std::uint8_t>(c));
        if (!glyph) continue;
        // The maximum is kept because a wide glyph can reach past a narrower one after it. From x
        // = 35, an inked width of 20 ends at 55, while an advance of 18 with spacing 4 puts the
        // next pen at 57.
        end = std::max(end, x + inked_width(*glyph));
        x += glyph->advance + spacing;
    }
    return end;
}

std::vector<std::string> check_large_font(std::span<const std::uint8_t> font,
                                          const LargeFontLimits& limits) {
    std::vector<std::string> problems;
    if (font.size() > limits.max_file_size) {
        problems.push_back("font24.2kf is " + std::to_string(font.size()) +
                           " bytes, more than the " + std::to_string(limits.max_file_size) +
                           " the programs read");
    }
    const ProportionalFontView view(font, 2);
    for (std::uint8_t code : large_font_codes()) {
        const auto glyph = view.glyph(code);
        const std::string name = "glyph " + code_name(code);
        if (!glyph) {
            problems.push_back(name + " runs past the end of the file");
            // There is no glyph to measure, so the remaining tests are skipped.
            continue;
        }
        if (glyph->width_bytes < 1 || glyph->rows < 1) problems.push_back(name + " is empty");
        bool overlap = false;
        for (int y = 0; y < glyph->rows; ++y) {
            for (int x = 0; x < glyph->width_bytes * 8; ++x) {
                // The second layer is drawn over the first, so a shared pixel would hide part of
                // the letter.
                overlap = overlap || (glyph->pixel(0, x, y) && glyph->pixel(1, x, y));
            }
        }
        if (overlap) problems.push_back(name + ": the edge layer covers the letter");
        if (inked_width(*glyph) > limits.max_glyph_width || glyph->rows > limits.max_glyph_rows) {
            problems.push_back(name + " is " + std::to_string(inked_width(*glyph)) + "×" +
                               std::to_string(glyph->rows) + " pixels, more than " +
                               std::to_string(limits.max_glyph_width) + "×" +
                               std::to_string(limits.max_glyph_rows));
        }
    }
    const int end = text_end(font, longest_text(), limits.long_text_x, limits.long_text_spacing);
    // Both values are one past the last pixel, hence the -1 in the message: an end of 621 against
    // a limit of 620 reads as pixel 620, past 619. The phrase is spelled out again because
    // longest_text() returns Mazovia bytes, so the two must be changed together.
    if (end > limits.long_text_end) {
        problems.push_back("\"ZAGRAJ JESZCZE KIEDYŚ !\" ends at pixel " + std::to_string(end - 1) +
                           ", past " + std::to_string(limits.long_text_end - 1));
    }
    return problems;
}

}  // namespace fontgen

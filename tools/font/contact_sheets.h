// Pictures of what the generator made, for a person to judge: every glyph of each font
// drawn the way the programs draw it, on the backgrounds and in the colours they use.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/font/bitmap.h"
#include "tools/font/indexed_image.h"

namespace fontgen {

// Writes `text` (Mazovia bytes) the way the large-text routine does: each glyph's first
// layer in `colours[0]`, then its second layer (if any) in `colours[1]`, from row
// y − rise; spaces advance 15, other glyphs advance + spacing.
void draw_proportional_text(IndexedImage& image, std::span<const std::uint8_t> font,
                            int layer_count, int x, int y, std::string_view text, int spacing,
                            std::uint8_t colour1, std::uint8_t colour2);

IndexedImage large_font_sheet(std::span<const std::uint8_t> font24);
IndexedImage small_font_sheet(std::span<const std::uint8_t> font18);
IndexedImage mono_font_sheet(std::span<const std::uint8_t> e14x8);
IndexedImage emblem_sheet(const Bitmap& large, const Bitmap& small);

}  // namespace fontgen

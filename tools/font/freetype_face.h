// One font file opened with FreeType at one pixel size, giving 1-bit glyph pictures.
#pragma once

#include <filesystem>
#include <memory>

#include "tools/font/bitmap.h"

namespace fontgen {

// How a glyph is turned into 1-bit pixels.
enum class Rendering {
    kThresholded,  // hinted, anti-aliased coverage, pixels at or above a threshold kept
    kMonochrome,   // hinted for and rendered by FreeType's 1-bit rasteriser
};
// A bitmap font's strike is taken as it is stored, whichever is asked for.

struct RenderedGlyph {
    Bitmap pixels;    // FreeType's bitmap, as rendered (may have blank borders)
    int left = 0;     // columns from the pen position to the bitmap's first column
    int top = 0;      // rows from the baseline up to the top of the bitmap's first row
    int advance = 0;  // the font's horizontal advance, whole pixels
};

class FreetypeFace {
  public:
    // Throws std::runtime_error naming the file when it is missing or unusable. A bitmap
    // font must have a strike `pixel_size` rows high.
    FreetypeFace(const std::filesystem::path& file, int pixel_size);
    ~FreetypeFace();
    FreetypeFace(const FreetypeFace&) = delete;
    FreetypeFace& operator=(const FreetypeFace&) = delete;

    // Throws when the font has no glyph for `code_point`.
    RenderedGlyph render(char32_t code_point, Rendering rendering, int threshold = 128) const;

  private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::filesystem::path file_;
};

}  // namespace fontgen

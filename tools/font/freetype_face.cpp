/*
 * Opens one face of a font file with FreeType and copies its glyphs out as 1-bit bitmaps. The
 * constructor does the opening and sizing, so an object that exists is ready for render(), which
 * looks the character up, loads and renders it, then unpacks FreeType's buffer. Failures along the
 * way become exceptions that name the font file or FreeType.
 */
#include "tools/font/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <stdexcept>
#include <string>

namespace fontgen {

struct FreetypeFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face has to go first: closing the library also frees its faces, and a face closed
    // afterwards would be freed twice. The null tests let a half-finished constructor clean up, as
    // handles_ is destroyed even when the constructor throws.
    ~Handles() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

namespace {

std::string hex_code(char32_t code_point) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
    return text;
}

}  // namespace

FreetypeFace::FreetypeFace(const std::filesystem::path& file, int pixel_size)
    : handles_(std::make_unique<Handles>()), file_(file) {
    if (!std::filesystem::is_regular_file(file)) {
        throw std::runtime_error("font file " + file.string() + " is missing");
    }
    if (FT_Init_FreeType(&handles_->library) != 0) {
        throw std::runtime_error("FreeType could not be initialised");
    }
    if (FT_New_Face(handles_->library, file.c_str(), 0, &handles_->face) != 0) {
        throw std::runtime_error("font file " + file.string() + " cannot be read by FreeType");
    }
    // A width of 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(handles_->face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        throw std::runtime_error("font file " + file.string() + " has no size " +
                                 std::to_string(pixel_size) + " px");
    }
}

// Defined here because unique_ptr needs the complete Handles type to delete it.
FreetypeFace::~FreetypeFace() = default;

RenderedGlyph FreetypeFace::render(char32_t code_point, Rendering rendering, int threshold) const {
    FT_Face face = handles_->face;
    const FT_UInt index = FT_Get_Char_Index(face, code_point);
    // FreeType gives index 0 for a character the font lacks; loading it would draw the font's
    // "missing" box.
    if (index == 0) {
        throw std::runtime_error("font file " + file_.string() + " has no glyph for " +
                                 hex_code(code_point));
    }
    const bool mono = rendering == Rendering::kMonochrome;
    const FT_Int32 load_flags = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(face, index, load_flags) != 0 ||
        FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        throw std::runtime_error("font file " + file_.string() + ": cannot render " +
                                 hex_code(code_point));
    }
    // The slot belongs to the face and the next load overwrites it, so the pixels are copied out.
    // For the same reason two threads must not call render() on one object at once, although it is
    // const.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_MONO && source.pixel_mode != FT_PIXEL_MODE_GRAY) {
        throw std::runtime_error("font file " + file_.string() + ": " + hex_code(code_point) +
                                 " comes in an unexpected pixel format");
    }
    RenderedGlyph glyph;
    glyph.pixels = Bitmap(static_cast<int>(source.width), static_cast<int>(source.rows));
    for (unsigned y = 0; y < source.rows; ++y) {
        // Rows are `pitch` bytes apart, which padding can make more than the pixels need.
        const unsigned char* row = source.buffer + static_cast<long>(y) * source.pitch;
        for (unsigned x = 0; x < source.width; ++x) {
            // The format that came back decides, not the one asked for, since a stored strike
            // keeps its own. The threshold plays no part for 1-bit data.
            const bool on = source.pixel_mode == FT_PIXEL_MODE_MONO
                                ? (row[x / 8] & (0x80u >> (x % 8))) != 0
                                : row[x] >= threshold;
            if (on) glyph.pixels.set(static_cast<int>(x), static_cast<int>(y));
        }
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The advance is in 1/64 pixel, and adding 32 rounds to the nearest: 600 gives 9 and 620 gives
    // 10.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    return glyph;
}

}  // namespace fontgen

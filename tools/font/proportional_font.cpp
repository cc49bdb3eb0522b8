/*
 * Writes and reads the same layout: a table of offsets, then variable-length records. The encoder
 * collects the records first, noting where each begins, and builds the table from those notes. The
 * view follows an offset back to its record and checks the lengths before handing out spans into
 * the image.
 */
#include "tools/font/proportional_font.h"

#include <stdexcept>
#include <string>

namespace fontgen {

namespace {

// Appends one record, with all checks made before the first byte is pushed, so a rejected glyph
// leaves `out` unchanged. layer_count must be at least 1, as the first layer sets the size for the
// others.
void append_record(std::vector<std::uint8_t>& out, const LayeredGlyph& glyph, int layer_count) {
    if (static_cast<int>(glyph.layers.size()) != layer_count) {
        throw std::invalid_argument("glyph with " + std::to_string(glyph.layers.size()) +
                                    " layers in a font of " + std::to_string(layer_count));
    }
    const Bitmap& first = glyph.layers.front();
    for (const Bitmap& layer : glyph.layers) {
        if (layer.width() != first.width() || layer.height() != first.height()) {
            throw std::invalid_argument("glyph layers of different sizes");
        }
    }
    const int width_bytes = bytes_per_row(first.width());
    // The order is the file format: ProportionalFontView::glyph reads these four bytes back by
    // position.
    const int fields[] = {width_bytes, first.height(), glyph.rise, glyph.advance};
    for (int field : fields) {
        if (field < 0 || field > 255) {
            throw std::invalid_argument("glyph field " + std::to_string(field) +
                                        " does not fit a byte");
        }
    }
    if (width_bytes < 1 || first.height() < 1) throw std::invalid_argument("empty glyph record");
    for (int field : fields) out.push_back(static_cast<std::uint8_t>(field));
    for (const Bitmap& layer : glyph.layers) {
        const std::vector<std::uint8_t> rows = pack_rows(layer);
        out.insert(out.end(), rows.begin(), rows.end());
    }
}

}  // namespace

std::vector<std::uint8_t> encode_proportional_font(
    const std::map<std::uint8_t, LayeredGlyph>& glyphs, const LayeredGlyph& fallback,
    int layer_count) {
    std::vector<std::uint8_t> records;
    // Zero is the offset of the fallback, which is why it must be the first record appended; codes
    // without a glyph keep that value.
    std::vector<std::size_t> offset_of(256, 0);
    append_record(records, fallback, layer_count);
    for (const auto& [code, glyph] : glyphs) {
        offset_of[code] = records.size();
        append_record(records, glyph, layer_count);
    }
    std::vector<std::uint8_t> out(kGlyphTableSize, 0);
    for (int code = 0; code < 256; ++code) {
        const std::size_t offset = offset_of[code];
        // Only a record's start has to fit 16 bits; the last one may run beyond 65535.
        if (offset > 0xFFFF) throw std::invalid_argument("glyph offset beyond 16 bits");
        out[2 * code] = static_cast<std::uint8_t>(offset & 0xFF);
        out[2 * code + 1] = static_cast<std::uint8_t>(offset >> 8);
    }
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// Reads as unset outside the layer or the grid. The width limit is whole bytes, so padding columns
// can be asked for too. x = 10 is byte 1 of its row, mask 0x80 >> 2 = 0x20.
bool ProportionalFontView::Glyph::pixel(int layer, int x, int y) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return false;
    if (x < 0 || y < 0 || x >= width_bytes * 8 || y >= rows) return false;
    return (layers[layer][static_cast<std::size_t>(y) * width_bytes + x / 8] &
            (0x80u >> (x % 8))) != 0;
}

// Keeps a span, not a copy: the image bytes must outlive the view and the layers of its glyphs.
ProportionalFontView::ProportionalFontView(std::span<const std::uint8_t> image, int layer_count)
    : image_(image), layer_count_(layer_count) {}

std::optional<ProportionalFontView::Glyph> ProportionalFontView::glyph(std::uint8_t code) const {
    if (image_.size() < kGlyphTableSize) return std::nullopt;
    const std::size_t start =
        kGlyphTableSize +
        (image_[2 * code] | (static_cast<std::size_t>(image_[2 * code + 1]) << 8));
    // The four header bytes must be inside the image before the sizes in them can be read.
    if (start + 4 > image_.size()) return std::nullopt;
    Glyph glyph;
    glyph.width_bytes = image_[start];
    glyph.rows = image_[start + 1];
    glyph.rise = image_[start + 2];
    glyph.advance = image_[start + 3];
    const std::size_t layer_size = static_cast<std::size_t>(glyph.width_bytes) * glyph.rows;
    // A record 3 bytes wide and 29 rows high has 87 bytes a layer, so with two layers it needs 4 +
    // 174 = 178 bytes from its start.
    if (start + 4 + layer_size * layer_count_ > image_.size()) return std::nullopt;
    for (int layer = 0; layer < layer_count_; ++layer) {
        glyph.layers.push_back(image_.subspan(start + 4 + layer_size * layer, layer_size));
    }
    return glyph;
}

}  // namespace fontgen

/*
 * Converts pictures to and from the planar bitmap format and joins eleven of them into one file.
 * The encoder and decoder walk rows, byte columns and planes in the same order, so a change to one
 * needs the same change in the other. The file builder encodes each picture in slot order and
 * checks it against the fixed slot table, so a picture cannot silently shift those after it.
 */
#include "tools/shooter_data/mapy_file.h"

#include <stdexcept>
#include <string>

namespace shooter_data {

std::vector<std::uint8_t> encode_bitmap(const IndexedImage& image) {
    // The header stores the width in bytes, so a width that is not a multiple of 8 could not be
    // recorded.
    if (image.width() % 8 != 0) throw std::invalid_argument("bitmap width is not whole bytes");
    const int width_bytes = image.width() / 8;
    // Both header fields go low byte first: a 48x48 picture starts 06 00 30 00.
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(width_bytes & 0xFF),
                                       static_cast<std::uint8_t>(width_bytes >> 8),
                                       static_cast<std::uint8_t>(image.height() & 0xFF),
                                       static_cast<std::uint8_t>(image.height() >> 8)};
    for (int y = 0; y < image.height(); ++y)
        for (int column = 0; column < width_bytes; ++column)
            for (int plane = 0; plane < 4; ++plane) {
                std::uint8_t byte = 0;
                // Gathers one bit of the colour from eight neighbouring pixels. A pixel of colour
                // 10 (binary 1010) sets its bit in the bytes of planes 1 and 3 only.
                for (int bit = 0; bit < 8; ++bit)
                    if ((image.at(column * 8 + bit, y) >> plane) & 1) byte |= 0x80 >> bit;
                bytes.push_back(byte);
            }
    return bytes;
}

IndexedImage decode_bitmap(std::span<const std::uint8_t> file, std::size_t offset) {
    // Every read goes through this check, so a bad offset or a truncated bitmap throws instead of
    // reading past the data.
    auto byte_at = [&](std::size_t i) {
        if (i >= file.size()) throw std::out_of_range("bitmap runs past the end of the file");
        return file[i];
    };
    const int width_bytes = byte_at(offset) | byte_at(offset + 1) << 8;
    const int height = byte_at(offset + 2) | byte_at(offset + 3) << 8;
    IndexedImage image(width_bytes * 8, height, 0);
    std::size_t at = offset + 4;
    for (int y = 0; y < height; ++y)
        for (int column = 0; column < width_bytes; ++column) {
            for (int plane = 0; plane < 4; ++plane) {
                const std::uint8_t byte = byte_at(at++);
                for (int bit = 0; bit < 8; ++bit)
                    if (byte & (0x80 >> bit)) {
                        const int x = column * 8 + bit;
                        // The image starts as colour 0 and each plane ORs in its own bit, so the
                        // colour is complete only after plane 3.
                        image.set(x, y, static_cast<std::uint8_t>(image.at(x, y) | 1 << plane));
                    }
            }
        }
    return image;
}

std::vector<std::uint8_t> build_mapy(const std::array<IndexedImage, 11>& bitmaps) {
    std::vector<std::uint8_t> file;
    int expected_offset = 0;
    for (std::size_t i = 0; i < kMapySlots.size(); ++i) {
        const MapySlot& slot = kMapySlots[i];
        const IndexedImage& image = bitmaps[i];
        if (image.width() != slot.width_bytes * 8 || image.height() != slot.height)
            throw std::runtime_error(
                std::string(slot.name) + ": picture is " + std::to_string(image.width()) + "x" +
                std::to_string(image.height()) + ", expected " +
                std::to_string(slot.width_bytes * 8) + "x" + std::to_string(slot.height));
        // The table must have no gaps or overlaps. The shot takes 4 + 4 * 2 * 36 = 292 bytes, so
        // the next slot must start at 292; that one takes 1156, which puts the third at 1448.
        // Changing a slot's size means moving every later offset.
        if (slot.offset != expected_offset || static_cast<int>(file.size()) != slot.offset)
            throw std::runtime_error(
                std::string(slot.name) + ": offset " + std::to_string(slot.offset) +
                " but the previous bitmap ends at " + std::to_string(expected_offset));
        const std::vector<std::uint8_t> bytes = encode_bitmap(image);
        if (static_cast<int>(bytes.size()) != mapy_bitmap_bytes(slot))
            throw std::logic_error("encoded bitmap size");
        file.insert(file.end(), bytes.begin(), bytes.end());
        expected_offset = slot.offset + mapy_bitmap_bytes(slot);
    }
    return file;
}

}  // namespace shooter_data

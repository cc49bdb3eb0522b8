// The VGA's colour look-up table (the DAC): 256 entries of 6-bit red, green and blue.
//
//   0x3C6  pixel mask: ANDed with every colour index on its way to the table (0xFF)
//   0x3C7  write: read index (the entry the next three data reads return);
//          read: DAC state, 0x03 after a read index was set, 0x00 after a write index
//   0x3C8  write index (the entry the next three data writes fill); readable
//   0x3C9  data: red, green, blue in turn; the index advances after blue (255 wraps to 0)
//
// Writes to 0x3C9 collect red and green in a holding register and store the whole entry
// when blue arrives, so an entry never holds half a colour. Setting either index starts a
// new three-byte cycle.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class VgaDac {
  public:
    struct Entry {
        std::uint8_t r = 0, g = 0, b = 0;  // 0-63 each
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    static constexpr int kEntries = 256;

    void set_read_index(std::uint8_t index);
    void set_write_index(std::uint8_t index);
    std::uint8_t write_index() const { return write_index_; }
    std::uint8_t state() const { return reading_ ? 0x03 : 0x00; }

    // Returns true when the write completed an entry with a different colour.
    bool write_data(std::uint8_t value);
    std::uint8_t read_data();

    std::uint8_t pixel_mask() const { return pixel_mask_; }
    // Returns true when the mask changed.
    bool set_pixel_mask(std::uint8_t mask);

    // Direct access for the BIOS, the renderer and tests: no index or cycle is touched.
    const Entry& entry(int index) const { return entries_[index]; }
    void set_entry(int index, Entry e) { entries_[index] = e; }
    // Loads the BIOS state: entries from `table`, indices 0, pixel mask 0xFF.
    void reset(const std::array<Entry, kEntries>& table);

  private:
    std::array<Entry, kEntries> entries_{};
    std::array<std::uint8_t, 3> holding_{};
    std::uint8_t read_index_ = 0;
    std::uint8_t write_index_ = 0;
    int component_ = 0;  // 0 red, 1 green, 2 blue
    bool reading_ = false;
    std::uint8_t pixel_mask_ = 0xFF;
};

}  // namespace pc

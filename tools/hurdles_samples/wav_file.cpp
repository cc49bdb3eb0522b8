/*
 * Builds a mono 8-bit PCM WAV file in memory. The buffer gets its full size first, Writer fills in
 * the header field by field, and the samples are copied in behind it.
 */
#include "tools/hurdles_samples/wav_file.h"

#include <cstring>

namespace hurdles_samples {

namespace {

// Writes at a moving position without growing the buffer, so the caller must size it beforehand.
class Writer {
  public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    // The array of 5 admits a four-letter literal with its closing null, which is not written.
    void tag(const char (&t)[5]) {
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<std::uint8_t>(t[i]);
    }
    void u16(std::uint16_t v) {
        out_[at_++] = static_cast<std::uint8_t>(v);
        out_[at_++] = static_cast<std::uint8_t>(v >> 8);
    }
    void u32(std::uint32_t v) {
        // Lowest byte first, as WAV requires: 11628 becomes 6C 2D 00 00.
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> wav_file(std::span<const std::uint8_t> data, std::uint32_t rate) {
    std::vector<std::uint8_t> out(kWavHeaderBytes + data.size());
    const auto size = static_cast<std::uint32_t>(data.size());
    Writer w(out);
    w.tag("RIFF");
    // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's head, then the samples.
    w.u32(36 + size);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);    // chunk size
    w.u16(1);     // PCM
    w.u16(1);     // mono
    w.u32(rate);  // samples per second
    w.u32(rate);  // bytes per second
    w.u16(1);     // bytes per sample frame
    w.u16(8);     // bits per sample
    w.tag("data");
    w.u32(size);
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!data.empty()) std::memcpy(out.data() + kWavHeaderBytes, data.data(), data.size());
    return out;
}

}  // namespace hurdles_samples

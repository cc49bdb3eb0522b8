/*
 * Streams signed 16-bit samples to disk behind a 44-byte header that is written twice: with zero
 * sizes by open(), then again by close(), which seeks back to the start once the length is known.
 * Both size fields derive from frames_, and failed_ carries a short write forward until close()
 * reports it. Numbers are stored byte by byte, low byte first, so the file comes out the same
 * whatever the host's byte order.
 */
#include "platform/wav_writer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace pc {

namespace {

void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, static_cast<std::uint16_t>(v));
    put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

WavWriter::~WavWriter() {
    close();
}

bool WavWriter::open(const std::string& path, int sample_rate) {
    close();
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) return false;
    sample_rate_ = sample_rate;
    frames_ = 0;
    failed_ = false;
    return write_header();
}

bool WavWriter::write_header() {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    // write() caps frames_ at 2147483625, so this is at most 4294967250 and the 36 added for the
    // RIFF size still fits 32 bits.
    const std::uint32_t data_bytes = frames_ * 2u;
    std::array<std::uint8_t, kHeaderBytes> h{};
    auto* p = h.data();
    p[0] = 'R', p[1] = 'I', p[2] = 'F', p[3] = 'F';
    put32(p + 4, 36 + data_bytes);
    p[8] = 'W', p[9] = 'A', p[10] = 'V', p[11] = 'E';
    p[12] = 'f', p[13] = 'm', p[14] = 't', p[15] = ' ';
    put32(p + 16, 16);  // format chunk size
    put16(p + 20, 1);   // PCM
    put16(p + 22, kChannels);
    put32(p + 24, static_cast<std::uint32_t>(sample_rate_));
    put32(p + 28, static_cast<std::uint32_t>(sample_rate_) * kChannels * kBits / 8);
    put16(p + 32, kChannels * kBits / 8);
    put16(p + 34, kBits);
    p[36] = 'd', p[37] = 'a', p[38] = 't', p[39] = 'a';
    put32(p + 40, data_bytes);
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
    return std::fwrite(h.data(), 1, h.size(), file_.get()) == h.size();
}

void WavWriter::write(std::span<const std::int16_t> samples) {
    if (!file_ || samples.empty()) return;
    // A RIFF file cannot grow beyond 4 GiB: later samples are dropped.
    const std::uint32_t room =
        (std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) / 2 - frames_;
    const std::size_t n = std::min<std::size_t>(samples.size(), room);
    std::uint8_t buffer[4096];
    std::size_t done = 0;
    while (done < n) {
        const std::size_t chunk = std::min<std::size_t>(n - done, sizeof buffer / 2);
        for (std::size_t i = 0; i < chunk; ++i) {
            put16(buffer + 2 * i, static_cast<std::uint16_t>(samples[done + i]));
        }
        if (std::fwrite(buffer, 2, chunk, file_.get()) != chunk) failed_ = true;
        done += chunk;
    }
    frames_ += static_cast<std::uint32_t>(n);
}

bool WavWriter::close() {
    if (!file_) return !failed_;
    const bool ok = write_header() && !failed_;
    // release() empties file_ first, so the deleter cannot close the stream a second time and a
    // later close() finds nothing to do. fclose() flushes buffered samples, hence its result
    // counts too.
    const bool closed = std::fclose(file_.release()) == 0;
    return ok && closed;
}

}  // namespace pc

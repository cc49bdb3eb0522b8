// An audio sink that records the mixer's output as a RIFF WAVE file: 16-bit PCM, mono, at
// the mixer's output rate. The header's sizes are written when the file is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "platform/audio_sink.h"

namespace pc {

class WavWriter : public AudioSink {
  public:
    static constexpr std::uint32_t kHeaderBytes = 44;

    WavWriter() = default;
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates the file; false when it cannot be written.
    bool open(const std::string& path, int sample_rate = 48000);
    bool is_open() const { return file_ != nullptr; }
    // Patches the header and closes the file; false when a write failed.
    bool close();

    void write(std::span<const std::int16_t> samples) override;
    std::uint32_t frames() const { return frames_; }

  private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool write_header();

    std::unique_ptr<std::FILE, FileCloser> file_;
    int sample_rate_ = 48000;
    std::uint32_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace pc

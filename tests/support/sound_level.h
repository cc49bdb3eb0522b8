// The loudness of one sound in a recording of a headless run (--audio-out): its RMS level in
// dB below full scale over the sound's own duration.
//
// A sound is looked for in a window of the recording (from its start in the event log to
// the next sound or a set length) and measured as tools/common/loudness.h says: from its
// first sample above 60 dB below its peak to its last, without the silences on the way.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/common/loudness.h"

namespace pc::testing {

// A mono recording, samples as fractions of full scale.
struct Recording {
    int rate = 0;
    std::vector<float> samples;
};

// Reads a 16-bit PCM mono WAV file (the headless front end's --audio-out); nothing when the
// file is missing or not in that form.
inline std::optional<Recording> read_wav(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    Recording rec;
    bool format_ok = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at),
                             b.begin() + static_cast<long>(at) + 4);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            format_ok = u16(body) == 1 && u16(body + 2) == 1 && u16(body + 14) == 16;
            rec.rate = static_cast<int>(u32(body + 4));
        } else if (id == "data" && format_ok) {
            const std::size_t end = std::min(b.size(), body + size);
            for (std::size_t i = body; i + 1 < end; i += 2)
                rec.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) /
                                      32768.0f);
            return rec;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

struct SoundLevel {
    bool found = false;  // something sounded in the window
    double onset_ms = 0;
    double end_ms = 0;
    double sounding_ms = 0;  // the time it sounds: onset to end without its silences
    double peak_dbfs = -200;
    double rms_dbfs = -200;
};

// The sound of the window [from_ms, to_ms) of the recording.
inline SoundLevel measure_sound(const Recording& rec, double from_ms, double to_ms) {
    const auto index = [&](double ms) {
        const double i = std::max(0.0, ms) * rec.rate / 1000.0;
        return std::min(rec.samples.size(), static_cast<std::size_t>(i));
    };
    const std::size_t from = index(from_ms);
    const std::size_t to = std::max(from, index(to_ms));
    const tools::Loudness l =
        tools::loudness(std::span<const float>(rec.samples.data() + from, to - from), rec.rate);
    SoundLevel level;
    if (!l.sounds) return level;
    const auto ms = [&](std::size_t i) { return 1000.0 * static_cast<double>(i) / rec.rate; };
    level.found = true;
    level.onset_ms = ms(from + l.onset);
    level.end_ms = ms(from + l.end);
    level.sounding_ms = ms(l.sounding);
    level.peak_dbfs = tools::to_db(l.peak);
    level.rms_dbfs = tools::to_db(l.rms);
    return level;
}

}  // namespace pc::testing

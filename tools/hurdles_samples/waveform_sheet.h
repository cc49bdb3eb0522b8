// A PNG contact sheet of the jump samples: for each one its name and its waveform, one
// pixel column per sample, with the zero line and the clipping limits drawn in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hurdles_samples {

struct NamedSample {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

void write_waveform_sheet(const std::filesystem::path& path,
                          const std::vector<NamedSample>& samples);

}  // namespace hurdles_samples

// A RIFF/WAVE file of 8-bit unsigned mono PCM with the 44-byte header of the canonical
// form: "RIFF", size - 8, "WAVE", a 16-byte "fmt " chunk, then "data" and its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hurdles_samples {

inline constexpr std::size_t kWavHeaderBytes = 44;

std::vector<std::uint8_t> wav_file(std::span<const std::uint8_t> data, std::uint32_t rate);

}  // namespace hurdles_samples

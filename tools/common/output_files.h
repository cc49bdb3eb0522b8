// The files a generator reads and writes whole: data files, generated sources and text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tools {

// Writes `bytes` as the whole of the file at `path`; throws std::runtime_error naming the
// path when it cannot.
void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void write_file(const std::filesystem::path& path, std::string_view text);

// The whole file as it is; throws std::runtime_error naming the path when it cannot.
std::string read_text(const std::filesystem::path& path);

}  // namespace tools

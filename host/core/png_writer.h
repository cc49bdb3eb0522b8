// Writes a true-colour picture as a PNG file (8-bit RGB, no time stamp or other chunk that
// would make two files of the same picture differ).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pc::host {

// `pixels` holds width x height pixels, rows top to bottom, each pixel's bytes in memory
// R, G, B, A (the renderer's format); alpha is dropped. Returns "" on success, otherwise
// what went wrong.
std::string write_png(const std::string& path, std::span<const std::uint32_t> pixels, int width,
                      int height);

}  // namespace pc::host

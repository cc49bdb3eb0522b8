/*
 * Reads and writes whole files in binary mode, so line ends and zero bytes pass unchanged; the
 * byte overload hands its data to the text one.
 */
#include "tools/common/output_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tools {

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void write_file(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing forces buffered bytes out, so a failed open, write or flush is caught here.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tools

// hurdles_music: makes the FM music of `hurdles` from assets/hurdles/music.
//
//   hurdles_music ASSET_DIR RUN_DIR
//
// RUN_DIR receives "INS.INS" (from instruments.txt) and "yellowrt.not" (from
// yellowrt.tune).
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/hurdles_music/instrument_bank.h"
#include "tools/hurdles_music/not_file.h"
#include "tools/hurdles_music/tune_score.h"

namespace fs = std::filesystem;
using namespace hurdles_music;

namespace {

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

int run(const fs::path& assets, const fs::path& run_dir) {
    const std::vector<std::uint8_t> bank =
        instrument_bank(read_instruments(assets / "instruments.txt"));
    const std::string tune = not_file(read_tune(assets / "yellowrt.tune"));
    fs::create_directories(run_dir);
    write_file(run_dir / "INS.INS", std::string(bank.begin(), bank.end()));
    write_file(run_dir / "yellowrt.not", tune);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: hurdles_music ASSET_DIR RUN_DIR\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "hurdles_music: " << e.what() << "\n";
        return 1;
    }
}

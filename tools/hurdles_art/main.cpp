// hurdles_art: makes the four picture files of `hurdles` from assets/hurdles/sprites.
//
//   hurdles_art SPRITE_DIR RUN_DIR SHEET_DIR
//
// RUN_DIR receives SKOCZEK.BMP, SKOCZEKG.BMP, SKOCZANF.BMP and PLOTEK.BMP; SHEET_DIR the PNG
// contact sheets hurdles_art.png, hurdles_sprite_sheet.png and hurdles_files.png.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "tools/hurdles_art/picture_files.h"
#include "tools/hurdles_art/sheets.h"
#include "tools/hurdles_art/sprite_art.h"

namespace fs = std::filesystem;
using namespace hurdles_art;

namespace {

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

int run(const fs::path& sprites, const fs::path& run_dir, const fs::path& sheet_dir) {
    const SpriteArt art = load_sprite_art(sprites);
    const std::vector<NamedFile> files = picture_files(art);
    fs::create_directories(run_dir);
    fs::create_directories(sheet_dir);
    for (const NamedFile& f : files) write_file(run_dir / f.name, f.bytes);
    write_art_sheet(sheet_dir / "hurdles_art.png", art);
    write_sprite_sheet(sheet_dir / "hurdles_sprite_sheet.png", files);
    write_file_sheet(sheet_dir / "hurdles_files.png", files);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hurdles_art SPRITE_DIR RUN_DIR SHEET_DIR\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "hurdles_art: " << e.what() << '\n';
        return 1;
    }
}

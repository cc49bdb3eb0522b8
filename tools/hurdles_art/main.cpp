// hurdles_art: makes the four picture files of `hurdles` from assets/hurdles/sprites.
//
//   hurdles_art SPRITE_DIR RUN_DIR SHEET_DIR
//
// RUN_DIR receives SKOCZEK.BMP, SKOCZEKG.BMP, SKOCZANF.BMP and PLOTEK.BMP; SHEET_DIR the PNG
// contact sheets hurdles_art.png, hurdles_sprite_sheet.png and hurdles_files.png.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/output_files.h"
#include "tools/common/tool_main.h"
#include "tools/hurdles_art/picture_files.h"
#include "tools/hurdles_art/sheets.h"
#include "tools/hurdles_art/sprite_art.h"

namespace fs = std::filesystem;
using namespace hurdles_art;

namespace {

void run(const fs::path& sprites, const fs::path& run_dir, const fs::path& sheet_dir) {
    const SpriteArt art = load_sprite_art(sprites);
    const std::vector<NamedFile> files = picture_files(art);
    fs::create_directories(run_dir);
    fs::create_directories(sheet_dir);
    for (const NamedFile& f : files) tools::write_file(run_dir / f.name, f.bytes);
    write_art_sheet(sheet_dir / "hurdles_art.png", art);
    write_sprite_sheet(sheet_dir / "hurdles_sprite_sheet.png", files);
    write_file_sheet(sheet_dir / "hurdles_files.png", files);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::tool_main(argc, argv,
                            {"hurdles_art", "hurdles_art SPRITE_DIR RUN_DIR SHEET_DIR", 3},
                            [](const std::vector<std::string>& a) { run(a[0], a[1], a[2]); });
}

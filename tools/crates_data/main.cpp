// crates_datagen: makes the data files of `crates` from the picture books in assets/crates.
//
//   crates_datagen ASSET_DIR RUN_DIR SHEET_DIR HTAB_CPP
//
// RUN_DIR receives the four figure-set files and ludki.bin; HTAB_CPP the C++ source of the
// helicopter table built into the program; SHEET_DIR the PNG contact sheets.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/output_files.h"
#include "tools/common/tool_main.h"
#include "tools/crates_data/figure_files.h"
#include "tools/crates_data/helicopter_images.h"
#include "tools/crates_data/people_file.h"
#include "tools/crates_data/picture_book.h"
#include "tools/crates_data/sheets.h"

namespace fs = std::filesystem;
using namespace crates_data;

namespace {

using tools::write_file;

void run(const fs::path& assets, const fs::path& run_dir, const fs::path& sheet_dir,
         const fs::path& htab_cpp) {
    std::vector<WrittenFigures> sets;
    for (const FigureFile& set : kFigureFiles)
        sets.push_back({set, figure_file(read_picture_book(assets / set.asset), set)});
    const std::vector<std::uint8_t> ludki = people_file(read_picture_book(assets / "ludki.txt"));
    const std::vector<std::uint8_t> htab =
        helicopter_table(helicopter_images(read_picture_book(assets / "helicopter.txt")));

    fs::create_directories(run_dir);
    fs::create_directories(sheet_dir);
    if (htab_cpp.has_parent_path()) fs::create_directories(htab_cpp.parent_path());

    for (const WrittenFigures& s : sets) write_file(run_dir / s.set.file, s.bytes);
    write_file(run_dir / "ludki.bin", ludki);
    write_file(htab_cpp, helicopter_source(htab));

    for (const WrittenFigures& s : sets) {
        const std::string name = fs::path(s.set.file).stem().string();
        write_figure_sheet(sheet_dir / ("crates_" + name + ".png"), s);
        write_scene_sheet(sheet_dir / ("crates_scene_" + name + ".png"), s, ludki, htab);
    }
    write_people_sheet(sheet_dir / "crates_ludki.png", ludki);
    write_helicopter_sheet(sheet_dir / "crates_helicopter.png", htab, sets[1].bytes);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::tool_main(
        argc, argv, {"crates_datagen", "crates_datagen ASSET_DIR RUN_DIR SHEET_DIR HTAB_CPP", 4},
        [](const std::vector<std::string>& a) { run(a[0], a[1], a[2], a[3]); });
}

// crates_datagen: makes the data files of `crates` from the picture books in assets/crates.
//
//   crates_datagen ASSET_DIR RUN_DIR SHEET_DIR HTAB_CPP
//
// RUN_DIR receives the four figure-set files and ludki.bin; HTAB_CPP the C++ source of the
// helicopter table built into the program; SHEET_DIR the PNG contact sheets.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/crates_data/figure_files.h"
#include "tools/crates_data/helicopter_images.h"
#include "tools/crates_data/people_file.h"
#include "tools/crates_data/picture_book.h"
#include "tools/crates_data/sheets.h"

namespace fs = std::filesystem;
using namespace crates_data;

namespace {

void write_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

int run(const fs::path& assets, const fs::path& run_dir, const fs::path& sheet_dir,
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
    const std::string source = helicopter_source(htab);
    write_file(htab_cpp, {reinterpret_cast<const std::uint8_t*>(source.data()), source.size()});

    for (const WrittenFigures& s : sets) {
        const std::string name = fs::path(s.set.file).stem().string();
        write_figure_sheet(sheet_dir / ("crates_" + name + ".png"), s);
        write_scene_sheet(sheet_dir / ("crates_scene_" + name + ".png"), s, ludki, htab);
    }
    write_people_sheet(sheet_dir / "crates_ludki.png", ludki);
    write_helicopter_sheet(sheet_dir / "crates_helicopter.png", htab, sets[1].bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: crates_datagen ASSET_DIR RUN_DIR SHEET_DIR HTAB_CPP\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
        std::cerr << "crates_datagen: " << e.what() << '\n';
        return 1;
    }
}

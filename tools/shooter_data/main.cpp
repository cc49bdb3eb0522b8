// shooter_datagen: makes the data files of `shooter` from assets/shooter.
//
//   shooter_datagen ASSET_DIR RUN_DIR SHEET_DIR PLAYFIELD_CPP
//
// RUN_DIR receives paleta.rgb, mapy.bin, the four samples and konfig.rj; PLAYFIELD_CPP the C++
// source of the built-in playfield picture; SHEET_DIR the PNG contact sheets.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/shooter_data/contact_sheets.h"
#include "tools/shooter_data/game_palette.h"
#include "tools/shooter_data/mapy_file.h"
#include "tools/shooter_data/planar_picture.h"
#include "tools/shooter_data/playfield.h"
#include "tools/shooter_data/playfield_blob.h"
#include "tools/shooter_data/playfield_source.h"
#include "tools/shooter_data/samples.h"
#include "tools/shooter_data/sprite_set.h"

namespace fs = std::filesystem;
using namespace shooter_data;

namespace {

void write_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_text(const fs::path& path, const std::string& text) {
    write_file(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

int run(const fs::path& assets, const fs::path& run_dir, const fs::path& sheet_dir,
        const fs::path& playfield_cpp) {
    const GamePalette palette = read_game_palette(assets / "palette.txt");
    const SpriteSet sprites = load_sprite_set(assets / "sprites");
    const std::vector<std::uint8_t> mapy = build_mapy(mapy_bitmaps(sprites));
    const std::vector<std::uint8_t> blob = build_playfield_blob(to_planes(draw_playfield(sprites)));

    const std::vector<NamedSample> samples = {{"expl.sam", hit_sound()},
                                              {"mon.sam", miss_sound()},
                                              {"kam.sam", click_sound()},
                                              {"mons.sam", chirp_sound()}};
    for (const NamedSample& s : samples)
        if (s.bytes.empty() || s.bytes.size() > 65000)
            throw std::logic_error(s.name + " must hold 1 to 65 000 bytes");

    fs::create_directories(run_dir);
    fs::create_directories(sheet_dir);
    if (playfield_cpp.has_parent_path()) fs::create_directories(playfield_cpp.parent_path());

    write_file(run_dir / "paleta.rgb", dac_file(palette));
    write_file(run_dir / "mapy.bin", mapy);
    for (const NamedSample& s : samples) write_file(run_dir / s.name, s.bytes);
    write_text(run_dir / "konfig.rj", "xb");  // device byte "b": Sound Blaster
    write_text(playfield_cpp, playfield_source(blob));

    // The sheets show what was written, decoded again from the bytes.
    const IndexedImage screen = from_planes(locate_planes(blob));
    write_playfield_sheet(sheet_dir / "shooter_playfield.png", screen, palette);
    write_bitmap_sheet(sheet_dir / "shooter_bitmaps.png", mapy, palette);
    write_mock_screens(sheet_dir / "shooter_mock_game.png", sheet_dir / "shooter_sprite_sheet.png",
                       screen, mapy, palette);
    write_colour_sheet(sheet_dir / "shooter_colours.png", palette);
    write_waveform_sheet(sheet_dir / "shooter_samples.png", samples);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: shooter_datagen ASSET_DIR RUN_DIR SHEET_DIR PLAYFIELD_CPP\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
        std::cerr << "shooter_datagen: " << e.what() << '\n';
        return 1;
    }
}

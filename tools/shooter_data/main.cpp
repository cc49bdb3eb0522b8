// shooter_datagen: makes the data files of `shooter` from assets/shooter.
//
//   shooter_datagen ASSET_DIR RUN_DIR SHEET_DIR PLAYFIELD_CPP
//
// RUN_DIR receives paleta.rgb, mapy.bin, the four samples and konfig.rj; PLAYFIELD_CPP the C++
// source of the built-in playfield picture; SHEET_DIR the PNG contact sheets.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/output_files.h"
#include "tools/common/tool_main.h"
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

using tools::write_file;

// Everything is loaded, drawn, encoded and size-checked before the first directory is made, so an
// error in those steps leaves earlier output as it was. Bitmaps and playfield hold colour numbers,
// not RGB values; the palette matters only for the DAC file and the contact sheets.
void run(const fs::path& assets, const fs::path& run_dir, const fs::path& sheet_dir,
         const fs::path& playfield_cpp) {
    const GamePalette palette = read_game_palette(assets / "palette.txt");
    const SpriteSet sprites = load_sprite_set(assets / "sprites");
    // The bitmaps are matched to their file slots by position, so their order has to be that of
    // kMapySlots.
    const std::vector<std::uint8_t> mapy = build_mapy(mapy_bitmaps(sprites));
    const std::vector<std::uint8_t> blob = build_playfield_blob(to_planes(draw_playfield(sprites)));

    const std::vector<NamedSample> samples = {{"expl.sam", hit_sound()},
                                              {"mon.sam", miss_sound()},
                                              {"kam.sam", click_sound()},
                                              {"mons.sam", chirp_sound()}};
    // The sound functions take no input from the asset directory, so a bad size is reported as a
    // logic error rather than a runtime one.
    for (const NamedSample& s : samples)
        if (s.bytes.empty() || s.bytes.size() > 65000)
            throw std::logic_error(s.name + " must hold 1 to 65 000 bytes");

    fs::create_directories(run_dir);
    fs::create_directories(sheet_dir);
    // A bare file name has no parent path, and then there is no directory to make.
    if (playfield_cpp.has_parent_path()) fs::create_directories(playfield_cpp.parent_path());

    write_file(run_dir / "paleta.rgb", dac_file(palette));
    write_file(run_dir / "mapy.bin", mapy);
    for (const NamedSample& s : samples) write_file(run_dir / s.name, s.bytes);
    write_file(run_dir / "konfig.rj", "xb");  // device byte "b": Sound Blaster
    write_file(playfield_cpp, playfield_source(blob));

    // The sheets show what was written, decoded again from the bytes.
    const IndexedImage screen = from_planes(locate_planes(blob));
    // The screen is a decoded copy with its own pixels, and the bitmap sheets are given the
    // encoded mapy bytes, so an encoding mistake would show up in the pictures.
    write_playfield_sheet(sheet_dir / "shooter_playfield.png", screen, palette);
    write_bitmap_sheet(sheet_dir / "shooter_bitmaps.png", mapy, palette);
    write_mock_screens(sheet_dir / "shooter_mock_game.png", sheet_dir / "shooter_sprite_sheet.png",
                       screen, mapy, palette);
    write_colour_sheet(sheet_dir / "shooter_colours.png", palette);
    write_waveform_sheet(sheet_dir / "shooter_samples.png", samples);
}

}  // namespace

int main(int argc, char** argv) {
    // The 4 agrees with the four names in the usage text and with the indexes a[0] to a[3]; change
    // them together.
    return tools::tool_main(
        argc, argv,
        {"shooter_datagen", "shooter_datagen ASSET_DIR RUN_DIR SHEET_DIR PLAYFIELD_CPP", 4},
        [](const std::vector<std::string>& a) { run(a[0], a[1], a[2], a[3]); });
}

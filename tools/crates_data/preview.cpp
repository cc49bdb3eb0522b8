// crates_preview: the figure sets, people and helicopter as the program itself draws them
// on an emulated PC, to look at the art in place.
//
//   crates_preview RUN_DIR SHEET_DIR
//
// SHEET_DIR receives crates_game_<set>.png (a game screen of each figure set: the boards
// laid, a crate on a hill, the helicopter carrying one, both people), crates_hidden_page.png
// (the sprite page of the digits, 2 times), crates_flight.png (the helicopter and its crate
// step by step at the three speeds, 3 times) and crates_walk.png (a walk along the path,
// 3 times).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "crates/ekran.h"
#include "platform/vga.h"
#include "tools/common/tool_main.h"
#include "tools/preview/preview_machine.h"
#include "tools/preview/video_picture.h"

namespace fs = std::filesystem;

namespace {

using preview::colour_of;
using preview::grab;
using preview::Picture;
using preview::save;
using preview::tiled;

// A round's boards: slot s of n (left to right) at 2-pixel unit 2 (150 - 18 n + 18 s).
int board_unit(int n, int slot) {
    return 2 * (150 - 18 * n + 18 * slot);
}

struct SetScene {
    const char* name;
    int boards;
    int first_board, board_step;  // figure on slot s: first_board + board_step * s
    int standing, carried;        // figures on the crate of slot 1 and on the hook
};
constexpr SetScene kScenes[] = {
    {"plamoty", 6, 0, 3, 5, 10},
    {"symbole", 6, 6, 1, 7, 9},
    {"drobaty", 6, 8, 4, 15, 21},
    {"strzamki", 4, 20, 1, 21, 23},
};

void game_screen(int set) {
    const SetScene& scene = kScenes[set];
    crates::ekran_wirtualny(set);
    crates::ekran_gry(scene.boards);
    for (int s = 0; s < scene.boards; ++s)
        crates::figurka(scene.first_board + scene.board_step * s, board_unit(scene.boards, s),
                        crates::kBoardFigureRow);
    crates::skrzynka(scene.standing, board_unit(scene.boards, 1) - 1, crates::kCratePlaceRow, 0);
    const int hx = 171, hy = 105;
    crates::helikopter(hx, hy);
    crates::skrzynka(scene.carried, hx + 12, hy + 22, 0);
    crates::ludek(0, 8);
    crates::ludek(8, 75);
}

// The helicopter flying at krok 1, 2 and 4 units a step, eight steps each.
std::vector<Picture> flight(pc::Vga& vga) {
    std::vector<Picture> frames;
    for (int krok : {1, 2, 4}) {
        crates::ekran_gry(6);
        for (int step = 0, hx = 100; step < 8; ++step, hx += krok) {
            crates::helikopter(hx, 60);
            crates::skrzynka(3, hx + 12, 82, 0);
            frames.push_back(grab(vga, 184, 52, 136, 66, 3));
        }
    }
    return frames;
}

// The girl walking right from column 8, a pose a step, a column every second step.
std::vector<Picture> walk(pc::Vga& vga) {
    std::vector<Picture> frames;
    crates::ekran_gry(6);
    for (int n = 16; n < 28; ++n) {
        crates::ludek(2 + n % 2, n / 2);
        frames.push_back(grab(vga, 56, crates::kPathRow - 4, 88, 40, 3));
    }
    return frames;
}

void run(const fs::path& run_dir, const fs::path& sheet_dir) {
    preview::PreviewMachine machine(run_dir);
    pc::Vga& vga = machine.vga();

    crates::ludplik();
    fs::create_directories(sheet_dir);
    for (int set = 0; set < 4; ++set) {
        game_screen(set);
        save(sheet_dir / (std::string("crates_game_") + kScenes[set].name + ".png"),
             grab(vga, 0, 0, 640, 480, 1));
        if (set == 2)
            save(sheet_dir / "crates_hidden_page.png",
                 grab(vga, 0, 480, 640, crates::kHiddenRows, 2));
    }
    save(sheet_dir / "crates_flight.png", tiled(flight(vga), 8, colour_of(vga, 0)));
    save(sheet_dir / "crates_walk.png", tiled(walk(vga), 6, colour_of(vga, 0)));
}

}  // namespace

int main(int argc, char** argv) {
    return tools::tool_main(argc, argv, {"crates_preview", "crates_preview RUN_DIR SHEET_DIR", 2},
                            [](const std::vector<std::string>& a) { run(a[0], a[1]); });
}

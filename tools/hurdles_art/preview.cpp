// hurdles_preview: the game screen as the program draws it, to look at the art in place.
// Builds the hidden page from the picture files of RUN_DIR on an emulated PC, draws the
// game screen with fences, jumpers and lit windows, and a jump frame by frame.
//
//   hurdles_preview RUN_DIR SHEET_DIR
//
// SHEET_DIR receives hurdles_game_screen.png (640 x 480), hurdles_game_zoom.png (the
// tracks enlarged 3 times), hurdles_hidden_page.png (hidden rows 0-63, 2 times) and
// hurdles_motion.png (one jump, frame by frame) and hurdles_run_in.png (the lower track's
// run-in and the two standing poses), 3 times.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hurdles/screen.h"
#include "hurdles/track_geometry.h"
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

using hurdles::kLowerGround;
using hurdles::kUpperGround;

// A pattern of accents on slots 0, 2 and 3: the fences of both tracks.
constexpr int kFences[] = {hurdles::fence_position(0), hurdles::fence_position(2),
                           hurdles::fence_position(3)};

void fences(int y) {
    for (int x : kFences) hurdles::skoczek(x, y, hurdles::kFence);
}

void game_screen() {
    hurdles::ekran_g();
    for (int i : {0, 1, 2, 5, 6}) hurdles::okienko(i, 1);
    fences(kUpperGround);
    fences(kLowerGround);
    hurdles::skoczek(89, hurdles::air_row(kUpperGround), hurdles::kInTheAir);   // over fence 2
    hurdles::skoczek(hurdles::kReadyPosition, kLowerGround, hurdles::kStand1);  // waits for Space
}

// The demonstration's drawing over the first fence at tempo 2, one picture a frame: the
// same calls the round makes (a blank before every change of height).
std::vector<Picture> one_jump(pc::Vga& vga) {
    std::vector<Picture> frames;
    int x = hurdles::kReadyPosition;
    int y = kUpperGround;
    bool jumping = false;
    hurdles::skoczek(x, y, hurdles::kStand1);
    frames.push_back(grab(vga, 48, 120, 128, 82, 3));
    while (x < 64) {
        bool change = false;
        if (x == hurdles::jump_point(0)) jumping = change = true;
        if (jumping && hurdles::at_landing(x)) {
            jumping = false;
            change = true;
        }
        if (change) {
            hurdles::skoczek(x - 1, y, hurdles::kBlank);
            y = jumping ? hurdles::air_row(kUpperGround) : kUpperGround;
        }
        x += 2;
        hurdles::skoczek(x, y, jumping ? hurdles::kInTheAir : hurdles::kRunRight);
        frames.push_back(grab(vga, 48, 120, 128, 82, 3));
    }
    return frames;
}

// The run-in of the lower track: the jumper and the fences come from the right.
std::vector<Picture> run_in(pc::Vga& vga) {
    std::vector<Picture> frames;
    int x = 44;
    int fence = 70;
    for (int phase = 0; x >= hurdles::kReadyPosition; x -= 2, fence -= 2) {
        hurdles::skoczek(x, kLowerGround, hurdles::kRunLeft);
        hurdles::skoczek(fence, kLowerGround, hurdles::kFence);
        hurdles::tor(kLowerGround, phase);
        phase = (phase + 3) % 4;
        frames.push_back(grab(vga, 48, 320, 128, 42, 3));
    }
    hurdles::skoczek(hurdles::kReadyPosition, kLowerGround, hurdles::kStand1);
    frames.push_back(grab(vga, 48, 320, 128, 42, 3));
    hurdles::skoczek(hurdles::kReadyPosition, kLowerGround, hurdles::kStand2);
    frames.push_back(grab(vga, 48, 320, 128, 42, 3));
    return frames;
}

void run(const fs::path& run_dir, const fs::path& sheet_dir) {
    preview::PreviewMachine machine(run_dir);
    pc::Vga& vga = machine.vga();

    hurdles::screen_virtual();
    fs::create_directories(sheet_dir);
    save(sheet_dir / "hurdles_hidden_page.png", grab(vga, 0, 480, 640, 64, 2));

    game_screen();
    save(sheet_dir / "hurdles_game_screen.png", grab(vga, 0, 0, 640, 480, 1));
    save(sheet_dir / "hurdles_game_zoom.png", grab(vga, 0, 120, 400, 250, 3));

    hurdles::ekran_g();
    fences(kUpperGround);
    std::vector<Picture> frames = one_jump(vga);
    const std::vector<Picture> in = run_in(vga);
    save(sheet_dir / "hurdles_motion.png", tiled(frames, 5, colour_of(vga, 0)));
    save(sheet_dir / "hurdles_run_in.png", tiled(in, 5, colour_of(vga, 0)));
}

}  // namespace

int main(int argc, char** argv) {
    return tools::tool_main(argc, argv, {"hurdles_preview", "hurdles_preview RUN_DIR SHEET_DIR", 2},
                            [](const std::vector<std::string>& a) { run(a[0], a[1]); });
}

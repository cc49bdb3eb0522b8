// icon_gen ASSETS OUT_DIR ID_PREFIX
// Writes the icons of the three games into the hicolor layout under OUT_DIR:
// OUT_DIR/<size>x<size>/apps/<ID_PREFIX>.<program>.png for every installed size.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/icons/game_icons.h"
#include "tools/icons/rgba_png.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_gen ASSETS OUT_DIR ID_PREFIX\n");
        return 2;
    }
    try {
        for (const icons::GameIcon& game : icons::game_icons(argv[1]))
            for (const int size : icons::kIconSizes) {
                const std::string square = std::to_string(size) + "x" + std::to_string(size);
                const fs::path dir = fs::path(argv[2]) / square / "apps";
                fs::create_directories(dir);
                icons::write_rgba_png(dir / (std::string(argv[3]) + "." + game.program + ".png"),
                                      icons::icon(game.choices, size));
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icon_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}

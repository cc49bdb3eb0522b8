// icon_gen ASSETS OUT_DIR ID_PREFIX
// Writes the icons of the three games into the hicolor layout under OUT_DIR:
// OUT_DIR/<size>x<size>/apps/<ID_PREFIX>.<program>.png for every installed size.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/tool_main.h"
#include "tools/icons/game_icons.h"
#include "tools/icons/rgba_png.h"

namespace {

namespace fs = std::filesystem;

void write_icons(const fs::path& assets, const fs::path& out_dir, const std::string& id_prefix) {
    for (const icons::GameIcon& game : icons::game_icons(assets))
        for (const int size : icons::kIconSizes) {
            const std::string square = std::to_string(size) + "x" + std::to_string(size);
            const fs::path dir = out_dir / square / "apps";
            fs::create_directories(dir);
            icons::write_rgba_png(dir / (id_prefix + "." + game.program + ".png"),
                                  icons::draw_icon(game, size));
        }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::tool_main(
        argc, argv, {"icon_gen", "icon_gen ASSETS OUT_DIR ID_PREFIX", 3},
        [](const std::vector<std::string>& a) { write_icons(a[0], a[1], a[2]); });
}

// hurdles_music: makes the FM music of `hurdles` from assets/hurdles/music.
//
//   hurdles_music ASSET_DIR RUN_DIR
//
// RUN_DIR receives "INS.INS" (from instruments.txt) and "yellowrt.not" (from
// yellowrt.tune).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/output_files.h"
#include "tools/common/tool_main.h"
#include "tools/hurdles_music/instrument_bank.h"
#include "tools/hurdles_music/not_file.h"
#include "tools/hurdles_music/tune_score.h"

namespace fs = std::filesystem;
using namespace hurdles_music;

namespace {

void run(const fs::path& assets, const fs::path& run_dir) {
    const std::vector<std::uint8_t> bank =
        instrument_bank(read_instruments(assets / "instruments.txt"));
    const std::string tune = not_file(read_tune(assets / "yellowrt.tune"));
    fs::create_directories(run_dir);
    tools::write_file(run_dir / "INS.INS", bank);
    tools::write_file(run_dir / "yellowrt.not", tune);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::tool_main(argc, argv, {"hurdles_music", "hurdles_music ASSET_DIR RUN_DIR", 2},
                            [](const std::vector<std::string>& a) { run(a[0], a[1]); });
}

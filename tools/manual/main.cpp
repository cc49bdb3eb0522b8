// manual_gen pages OUT_DIR PACKAGE VERSION DATE
//     writes the manual pages OUT_DIR/man6/<game>.6 (English) and OUT_DIR/pl/man6/<game>.6
//     (Polish) of the three games;
// manual_gen tables FILE...
//     writes the generated option and exit-status tables of each file afresh;
// manual_gen check FILE...
//     exit status 1, naming each file, when a file's tables are not what they would be
//     written as.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/output_files.h"
#include "tools/manual/game_pages.h"
#include "tools/manual/manual_page.h"
#include "tools/manual/option_tables.h"

namespace {

namespace fs = std::filesystem;

using tools::read_text;
using tools::write_file;

int usage() {
    std::fputs(
        "usage: manual_gen pages OUT_DIR PACKAGE VERSION DATE\n"
        "       manual_gen tables FILE...\n"
        "       manual_gen check FILE...\n",
        stderr);
    return 2;
}

int pages(const fs::path& out_dir, const manual::Release& release) {
    for (const auto& [language, dir] :
         {std::pair{manual::Language::kEnglish, out_dir / "man6"},
          std::pair{manual::Language::kPolish, out_dir / "pl" / "man6"}}) {
        fs::create_directories(dir);
        for (const manual::GamePage& page : manual::game_pages())
            write_file(dir / (std::string(page.program) + ".6"),
                       manual::manual_page(page, language, release));
    }
    return 0;
}

int tables(const std::vector<std::string>& files, bool check_only) {
    int status = 0;
    for (const std::string& file : files) {
        const std::string text = read_text(file);
        const std::string fresh = manual::with_tables(text, file);
        if (fresh == text) continue;
        if (check_only) {
            std::fprintf(stderr,
                         "%s: its option tables differ from host/core/option_table.cpp; run "
                         "manual_gen tables %s\n",
                         file.c_str(), file.c_str());
            status = 1;
        } else {
            write_file(file, fresh);
            std::printf("%s: tables written\n", file.c_str());
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "pages")
            return pages(args[1], manual::Release{args[2], args[3], args[4]});
        if (args.size() >= 2 && (args[0] == "tables" || args[0] == "check"))
            return tables({args.begin() + 1, args.end()}, args[0] == "check");
        return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "manual_gen: %s\n", e.what());
        return 1;
    }
}

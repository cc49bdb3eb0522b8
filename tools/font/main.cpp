// fontgen: renders the fonts and the emblem pictures into the run directory.
//
//   fontgen --out DIR --large-font FILE --mono-font FILE --emblems DIR [--sheets DIR]
//
// Writes font24.2kf, font18.1kf, e14x8.fon, Z.BIN and znaczek.bin into --out, and with
// --sheets a PNG contact sheet of each. Any problem (a missing font file, a font that
// breaks the programs' limits) ends with a message and exit status 1.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/output_files.h"
#include "tools/font/contact_sheets.h"
#include "tools/font/emblem.h"
#include "tools/font/freetype_face.h"
#include "tools/font/large_font_rules.h"
#include "tools/font/large_fonts.h"
#include "tools/font/mono_font.h"

namespace fs = std::filesystem;
using namespace fontgen;
using tools::write_file;

namespace {

// Em sizes in pixels. The large font's capitals are 27 rows tall (29 with the edge), the
// most that keeps the accented capitals within 40 rows; the small one's 21. The 8×14
// font comes from a bitmap font's 14-row strike, made for such cells: capitals of 10
// rows, accents above them in rows 0–1, descenders in rows 12–13.
constexpr int kLargeFontPixels = 37;
constexpr int kSmallFontPixels = 29;
constexpr int kMonoFontPixels = 14;
constexpr std::size_t kSmallFontLimit = 65000;

struct Options {
    fs::path out;
    fs::path sheets;
    fs::path large_font;
    fs::path mono_font;
    fs::path emblems;
};

Options parse_options(int argc, char** argv) {
    Options options;
    const std::map<std::string, fs::path*> flags{{"--out", &options.out},
                                                 {"--sheets", &options.sheets},
                                                 {"--large-font", &options.large_font},
                                                 {"--mono-font", &options.mono_font},
                                                 {"--emblems", &options.emblems}};
    for (int i = 1; i < argc; ++i) {
        const auto flag = flags.find(argv[i]);
        if (flag == flags.end() || i + 1 == argc) {
            throw std::invalid_argument(std::string("unexpected argument ") + argv[i]);
        }
        *flag->second = argv[++i];
    }
    if (options.out.empty() || options.large_font.empty() || options.mono_font.empty() ||
        options.emblems.empty()) {
        throw std::invalid_argument(
            "usage: fontgen --out DIR --large-font FILE --mono-font FILE --emblems DIR "
            "[--sheets DIR]");
    }
    return options;
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("emblem source " + file.string() + " is missing");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bitmap emblem(const fs::path& source, int side) {
    Bitmap picture = draw_emblem(read_text(source));
    if (picture.width() != side || picture.height() != side) {
        throw std::runtime_error(source.string() + " must be " + std::to_string(side) + "×" +
                                 std::to_string(side) + " pixels");
    }
    return picture;
}

void run(const Options& options) {
    const FreetypeFace large_face(options.large_font, kLargeFontPixels);
    const FreetypeFace small_face(options.large_font, kSmallFontPixels);
    const FreetypeFace mono_face(options.mono_font, kMonoFontPixels);

    const std::vector<std::uint8_t> font24 = render_large_font(large_face, {});
    const std::vector<std::uint8_t> font18 =
        render_large_font(small_face, {.threshold = 128, .edge = false, .gap = 2});
    if (font18.size() >= kSmallFontLimit) {
        throw std::runtime_error("font18.1kf is " + std::to_string(font18.size()) + " bytes");
    }
    const std::vector<std::uint8_t> e14x8 = render_mono_font(mono_face, {});
    const Bitmap large_emblem = emblem(options.emblems / "Z.emblem", 128);
    const Bitmap small_emblem = emblem(options.emblems / "znaczek.emblem", 64);

    // The sheets come first, so that a font that breaks a limit can be looked at.
    if (!options.sheets.empty()) {
        fs::create_directories(options.sheets);
        write_png(options.sheets / "font24.png", large_font_sheet(font24), 2);
        write_png(options.sheets / "font18.png", small_font_sheet(font18), 2);
        write_png(options.sheets / "e14x8.png", mono_font_sheet(e14x8), 3);
        write_png(options.sheets / "emblems.png", emblem_sheet(large_emblem, small_emblem), 2);
    }
    const std::vector<std::string> problems = check_large_font(font24);
    if (!problems.empty()) {
        std::string message = "font24.2kf rendered from " + options.large_font.string() +
                              " is not fit for the programs:";
        for (const std::string& problem : problems) message += "\n  " + problem;
        throw std::runtime_error(message);
    }

    fs::create_directories(options.out);
    write_file(options.out / "font24.2kf", font24);
    write_file(options.out / "font18.1kf", font18);
    write_file(options.out / "e14x8.fon", e14x8);
    write_file(options.out / "Z.BIN", pack_rows(large_emblem));
    write_file(options.out / "znaczek.bin", pack_rows(small_emblem));
    std::cout << "fontgen: font24.2kf " << font24.size() << " bytes (at most "
              << LargeFontLimits{}.max_file_size << "), font18.1kf " << font18.size()
              << " bytes; the farewell line ends at pixel "
              << text_end(font24, longest_text(), LargeFontLimits{}.long_text_x,
                          LargeFontLimits{}.long_text_spacing) -
                     1
              << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    try {
        run(parse_options(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "fontgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

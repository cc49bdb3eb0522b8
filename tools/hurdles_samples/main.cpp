// hurdles_samples_gen <recipe folder> <run folder> <sheet folder>: makes one "<NAME>.WAV"
// in the run folder from every "<NAME>.txt" recipe, and the contact sheet
// "hurdles_samples.png" of their waveforms.
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/hurdles_samples/recipe.h"
#include "tools/hurdles_samples/synth.h"
#include "tools/hurdles_samples/wav_file.h"
#include "tools/hurdles_samples/waveform_sheet.h"

namespace fs = std::filesystem;

namespace {

// "HOP.txt" gives "HOP.WAV"; a name that is not an 8.3 upper-case DOS name is refused.
std::string wav_name(const fs::path& recipe) {
    const std::string stem = recipe.stem().string();
    const bool fits = !stem.empty() && stem.size() <= 8 &&
                      std::all_of(stem.begin(), stem.end(), [](unsigned char c) {
                          return std::isupper(c) || std::isdigit(c) || c == '_';
                      });
    if (!fits)
        throw std::runtime_error(recipe.string() +
                                 ": the name must be 1 to 8 upper-case letters, digits or _");
    return stem + ".WAV";
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hurdles_samples_gen <recipe folder> <run folder> <sheet folder>\n";
        return 2;
    }
    try {
        const fs::path recipes = argv[1], run = argv[2], sheets = argv[3];
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(recipes))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) throw std::runtime_error("no recipes in " + recipes.string());

        fs::create_directories(run);
        fs::create_directories(sheets);
        std::vector<hurdles_samples::NamedSample> made;
        for (const fs::path& file : files) {
            const std::string name = wav_name(file);
            const auto recipe = hurdles_samples::parse_recipe(read_text(file), name);
            const auto bytes = hurdles_samples::render(recipe);
            write_bytes(run / name, hurdles_samples::wav_file(bytes, hurdles_samples::kSampleRate));
            made.push_back({name, bytes});
        }
        hurdles_samples::write_waveform_sheet(sheets / "hurdles_samples.png", made);
    } catch (const std::exception& e) {
        std::cerr << "hurdles_samples: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

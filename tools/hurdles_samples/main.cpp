// hurdles_samples_gen <recipe folder> <run folder> <sheet folder>: makes one "<NAME>.WAV"
// in the run folder from every "<NAME>.txt" recipe, and the contact sheet
// "hurdles_samples.png" of their waveforms.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/output_files.h"
#include "tools/common/tool_main.h"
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
                          // Taken as unsigned char because isupper and isdigit are undefined for
                          // negative values.
                          return std::isupper(c) || std::isdigit(c) || c == '_';
                      });
    if (!fits)
        throw std::runtime_error(recipe.string() +
                                 ": the name must be 1 to 8 upper-case letters, digits or _");
    return stem + ".WAV";
}

void make_samples(const fs::path& recipes, const fs::path& run, const fs::path& sheets) {
    std::vector<fs::path> files;
    // Looks at this folder only, not at those below it, and the extension must match in case:
    // "HOP.TXT" is passed over.
    for (const auto& entry : fs::directory_iterator(recipes))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes the order of the samples on the sheet
    // repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no recipes in " + recipes.string());

    fs::create_directories(run);
    fs::create_directories(sheets);
    std::vector<hurdles_samples::NamedSample> made;
    for (const fs::path& file : files) {
        // The name is checked as its turn comes, so a bad one stops the run after the samples
        // before it have been written.
        const std::string name = wav_name(file);
        const auto recipe = hurdles_samples::parse_recipe(tools::read_text(file), name);
        const auto bytes = hurdles_samples::render(recipe);
        tools::write_file(run / name,
                          hurdles_samples::wav_file(bytes, hurdles_samples::kSampleRate));
        // Keeps the rendered bytes for the sheet, so it shows the same data that went into the WAV
        // file.
        made.push_back({name, bytes});
    }
    hurdles_samples::write_waveform_sheet(sheets / "hurdles_samples.png", made);
}

}  // namespace

int main(int argc, char** argv) {
    // The lambda indexes its arguments in the order the usage text lists them, so the two must
    // change together.
    return tools::tool_main(
        argc, argv,
        {"hurdles_samples", "hurdles_samples_gen <recipe folder> <run folder> <sheet folder>", 3},
        [](const std::vector<std::string>& a) { make_samples(a[0], a[1], a[2]); });
}

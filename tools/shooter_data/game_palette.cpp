/*
 * Turns a text palette into the sixteen game colours and lays them over the EGA defaults to make
 * the bytes of the DAC file. Reading a file only loads its text and passes it to the parser with
 * the path as the name for messages. A palette that comes back from the parser is complete and in
 * range, and the DAC builder relies on that because it checks nothing itself.
 */
#include "tools/shooter_data/game_palette.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace shooter_data {

GamePalette parse_game_palette(const std::string& text, const std::string& source) {
    GamePalette palette{};
    // A default entry is black, just like a colour given as 0 0 0, so these flags are what tells a
    // missing or repeated number from a real black.
    std::array<bool, 16> given{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        int colour = -1, r = -1, g = -1, b = -1;
        // Words after the blue value are never read, which leaves room for the description at the
        // end of a line.
        if (word != "colour" || !(words >> colour >> r >> g >> b))
            throw std::runtime_error(source + ":" + std::to_string(number) +
                                     ": expected: colour <number> <red> <green> <blue>");
        // The range test must stay in front of the lookup, since the number is used as an index.
        if (colour < 0 || colour > 15 || given[static_cast<std::size_t>(colour)])
            throw std::runtime_error(source + ":" + std::to_string(number) +
                                     ": colour number outside 0-15 or given twice");
        for (int v : {r, g, b})
            if (v < 0 || v > 63)
                throw std::runtime_error(source + ":" + std::to_string(number) +
                                         ": components are 0-63");
        given[static_cast<std::size_t>(colour)] = true;
        palette[static_cast<std::size_t>(colour)] = {static_cast<std::uint8_t>(r),
                                                     static_cast<std::uint8_t>(g),
                                                     static_cast<std::uint8_t>(b)};
    }
    for (int c = 0; c < 16; ++c)
        if (!given[static_cast<std::size_t>(c)])
            throw std::runtime_error(source + ": colour " + std::to_string(c) + " is not given");
    return palette;
}

GamePalette read_game_palette(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return parse_game_palette(text.str(), path.string());
}

Rgb ega_dac_entry(int entry) {
    auto component = [entry](int high_bit, int low_bit) {
        return static_cast<std::uint8_t>(((entry >> high_bit) & 1) * 42 +
                                         ((entry >> low_bit) & 1) * 21);
    };
    // Each component takes its 42 from the low three bits and its 21 from the high three. Entry 20
    // has bits 2 and 4 set, which gives red 42, green 21, blue 0.
    return {component(2, 5), component(1, 4), component(0, 3)};
}

std::vector<std::uint8_t> dac_file(const GamePalette& palette) {
    std::array<Rgb, 64> entries{};
    for (int e = 0; e < 64; ++e) entries[static_cast<std::size_t>(e)] = ega_dac_entry(e);
    // This must follow the EGA fill, because it overwrites sixteen of those entries. Colour 6
    // lands in entry 20, so entry 6 keeps its EGA value.
    for (int c = 0; c < 16; ++c)
        entries[static_cast<std::size_t>(kDacEntryOfColour[static_cast<std::size_t>(c)])] =
            palette[static_cast<std::size_t>(c)];
    std::vector<std::uint8_t> bytes;
    bytes.reserve(192);
    for (const Rgb& e : entries) bytes.insert(bytes.end(), {e.r, e.g, e.b});
    return bytes;
}

}  // namespace shooter_data

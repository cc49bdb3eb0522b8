/*
 * Reads text pictures and turns them into indexed images in two stages. Parsing checks the layout
 * and keeps the key's colours as text, so one parsed picture can be rendered several times with
 * different named colours. Rendering resolves those names and relies on what the parser
 * guarantees: at least one row, rows of equal length and a key entry for each character used.
 */
#include "tools/shooter_data/pixel_art.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace shooter_data {

namespace {

[[noreturn]] void fail(const std::string& source, int line, const std::string& what) {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// Accepts digits only, so a signed value such as -1 counts as a colour name, as does any other
// word.
bool is_number(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

PixelArt read_pixel_art(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return parse_pixel_art(text.str(), path.string());
}

PixelArt parse_pixel_art(const std::string& text, const std::string& source) {
    PixelArt art;
    art.source = source;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool in_art = false;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        // Files with CRLF line ends leave a carriage return here, which would otherwise count as a
        // pixel and hide the 'end' line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Picture rows are handled before comments and keywords, so '#' is an ordinary pixel
        // character inside the picture and a blank line there is not skipped.
        if (in_art) {
            if (line == "end") {
                in_art = false;
                ended = true;
                continue;
            }
            if (!art.rows.empty() && line.size() != art.rows.front().size())
                fail(source, number, "row length differs from the first row");
            // Only keys read so far are known, so a character's key line must come before the
            // picture.
            for (char c : line)
                if (!art.key.count(c)) fail(source, number, std::string("no key for '") + c + "'");
            art.rows.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "key") {
            std::string symbol, colour;
            if (!(words >> symbol >> colour) || symbol.size() != 1)
                fail(source, number, "expected: key <character> <colour>");
            if (is_number(colour) && std::stoi(colour) > 15)
                fail(source, number, "colour numbers are 0-15");
            // A repeated character takes the colour of its last key line.
            art.key[symbol[0]] = colour;
        } else if (word == "art") {
            if (ended) fail(source, number, "a second picture");
            in_art = true;
        } else {
            fail(source, number, "unknown line '" + word + "'");
        }
    }
    if (in_art) fail(source, number, "missing 'end'");
    if (art.rows.empty()) fail(source, number, "no picture");
    return art;
}

IndexedImage render_pixel_art(const PixelArt& art, const std::map<std::string, int>& colours) {
    const int width = static_cast<int>(art.rows.front().size());
    const int height = static_cast<int>(art.rows.size());
    // Each key is resolved once, before the pixel loop. A name without a colour becomes -1, so
    // unused key entries do no harm.
    std::map<char, int> resolved;
    for (const auto& [symbol, colour] : art.key) {
        if (is_number(colour)) {
            resolved[symbol] = std::stoi(colour);
        } else if (auto it = colours.find(colour); it != colours.end()) {
            resolved[symbol] = it->second;
        } else {
            resolved[symbol] = -1;  // an error only if the character is used
        }
    }
    IndexedImage image(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char symbol = art.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Parsed art always has an entry here, because the parser rejected characters without
            // a key.
            const int colour = resolved.at(symbol);
            if (colour < 0)
                throw std::runtime_error(art.source + ": no colour given for '" +
                                         art.key.at(symbol) + "'");
            image.set(x, y, static_cast<std::uint8_t>(colour));
        }
    return image;
}

}  // namespace shooter_data

/*
 * Reads a picture book line by line and renders each picture as soon as its "end" line arrives.
 * Key lines are kept as text and joined with each picture's rows, so the pixel art parser sees a
 * complete piece of art every time. Problems end in a std::runtime_error that starts with the
 * source, mostly with a line number. Numbering, count and size are not checked while parsing; the
 * makers of the data files call check_numbered for that.
 */
#include "tools/crates_data/picture_book.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/shooter_data/pixel_art.h"

namespace crates_data {

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

std::string where_of(const std::string& source, int line) {
    return source + ":" + std::to_string(line);
}

}  // namespace

PictureBook read_picture_book(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    // An empty file leaves the text empty and ends in the parser's "no pictures" failure.
    text << in.rdbuf();
    return parse_picture_book(text.str(), path.string());
}

PictureBook parse_picture_book(const std::string& text, const std::string& source) {
    PictureBook book;
    book.source = source;
    std::string keys;          // the key lines, handed to every picture
    std::string art;           // rows of the picture being read
    std::string title, where;  // of the picture being read
    bool in_picture = false;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Without this, "end" in a file with CR LF line endings would not match and the picture
        // would never close.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested before blank lines and comments are skipped, because inside a picture a line
        // starting with '#' is a row of pixels.
        if (in_picture) {
            if (line != "end") {
                art += line + '\n';
                continue;
            }
            const shooter_data::PixelArt pixels =
                shooter_data::parse_pixel_art(keys + "art\n" + art + "end\n", where);
            book.pictures.push_back({title, where, shooter_data::render_pixel_art(pixels)});
            in_picture = false;
            continue;
        }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "key") {
            // Earlier pictures are already rendered, so a later key would apply to only part of
            // the book.
            if (!book.pictures.empty()) fail(where_of(source, number), "keys come first");
            keys += line + '\n';
        } else if (word == "picture") {
            std::getline(words >> std::ws, title);
            where = where_of(source, number);
            art.clear();
            in_picture = true;
        } else {
            fail(where_of(source, number), "unknown line '" + word + "'");
        }
    }
    // `where` still holds the place of the unclosed "picture" line, which is more useful here than
    // the end of the file.
    if (in_picture) fail(where, "picture without 'end'");
    if (book.pictures.empty()) fail(source, "no pictures");
    return book;
}

void check_numbered(const PictureBook& book, int count, int width, int height) {
    for (std::size_t i = 0; i < book.pictures.size(); ++i) {
        const Picture& p = book.pictures[i];
        std::istringstream title(p.title);
        std::string first;
        title >> first;
        // Compared as text, so "00" does not pass for 0. If picture 3 is left out, the one titled
        // "4 ..." is reported at its own line.
        if (first != std::to_string(i))
            fail(p.where, "picture " + std::to_string(i) + " is titled '" + p.title + "'");
        if (p.image.width() != width || p.image.height() != height)
            fail(p.where, "expected " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels, found " + std::to_string(p.image.width()) + " x " +
                              std::to_string(p.image.height()));
    }
    // Checked last, so that a gap in the numbering is reported where it occurs; this catches
    // missing or surplus pictures at the end.
    if (static_cast<int>(book.pictures.size()) != count)
        fail(book.source, "expected " + std::to_string(count) + " pictures, found " +
                              std::to_string(book.pictures.size()));
}

}  // namespace crates_data

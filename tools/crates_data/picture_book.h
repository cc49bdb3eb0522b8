// A picture book: several pictures of one kind in one text file, sharing one key.
//
//   # comment
//   key .  0   nothing painted
//   key #  1   painted
//   picture 0 circle
//   ..##..
//   end
//   picture 1 ...
//
// Each picture is read as the pixel art of tools/shooter_data (one character a pixel, every
// row as long as the first); its title is the rest of its "picture" line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/shooter_data/indexed_image.h"

namespace crates_data {

struct Picture {
    std::string title;
    std::string where;  // "file:line" of the picture's title line, for messages
    shooter_data::IndexedImage image;
};

struct PictureBook {
    std::string source;
    std::vector<Picture> pictures;
};

PictureBook read_picture_book(const std::filesystem::path& path);
PictureBook parse_picture_book(const std::string& text, const std::string& source);

// The pictures' titles must begin with their numbers 0, 1, 2, ... in file order, and the book
// must hold exactly `count` of them, each width x height.
void check_numbered(const PictureBook& book, int count, int width, int height);

}  // namespace crates_data

// What the manual page of each game says besides the platform options: what the game is, its
// keys, its files and a demonstration, in English and in Polish.
#pragma once

#include <string_view>
#include <vector>

namespace manual {

enum class Language { kEnglish, kPolish };

// One text in both languages.
struct Text {
    std::string_view english;
    std::string_view polish;
    std::string_view in(Language language) const {
        return language == Language::kEnglish ? english : polish;
    }
};

struct KeyHelp {
    Text keys;  // "Left, Right"
    Text what;
};

struct GamePage {
    std::string_view program;  // "hurdles": the command and the page's name
    std::string_view title;    // what the title screen shows: "HOPLA"
    Text whatis;               // the NAME line after the title
    std::vector<Text> about;   // paragraphs of the description
    std::vector<KeyHelp> keys;
    std::vector<Text> files;         // paragraphs: where the data files are found, what they are
    std::string_view demonstration;  // the options of a demonstration run
    Text demonstration_about;
};

// The three games, in the order shooter, hurdles, crates.
const std::vector<GamePage>& game_pages();

}  // namespace manual

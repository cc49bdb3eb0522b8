// The two screens that frame the games: the title with its field of small letters, the
// title word and the credits, and the congratulations after a won game.
#pragma once

#include "platform/data_file_error.h"

namespace shooter {

inline constexpr const char kTitleWord[] = "MIGOTKI";
inline constexpr const char kCongratulations[] = "GRATULACJE!";
// The credits block, five lines of the 8x14 font (Mazovia): the heading, then four lines.
extern const char* const kCreditsBlock[5];

// The title screen's loader: the first copy of "font24.2kf", "znaczek.bin" and
// "e14x8.fon" from the current directory; what is missing or unusable goes to `problems`.
void load_title_files(pc::DataProblems& problems);

// Sets mode 0x12, draws the title screen and waits for a key (a missing title file stops
// the program with a data error).
void title_screen();
// Animates "GRATULACJE!" over the game screen, then waits for a key.
void congratulations();

}  // namespace shooter

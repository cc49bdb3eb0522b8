// The main routine of shooter and what it does before and between games: where the data
// files are, the sound configuration "konfig.rj", the whole-file loader, and the cycle of
// options dialogue, game and congratulations with its timer-mode switches.
#pragma once

#include <cstdint>
#include <string>

#include "platform/data_file_error.h"
#include "platform/far_pointer.h"
#include "shooter/config.h"

namespace shooter {

inline constexpr std::size_t kMaxPath = 127;       // data_dir + name
inline constexpr std::int32_t kMaxFile = 65000;    // largest file load_file takes
inline constexpr std::uint16_t kMapyBytes = 7484;  // the eleven bitmaps of "mapy.bin"
inline constexpr std::uint16_t kPaletteBytes = 192;

extern pc::FarPtr font_18;  // "font18.1kf", loaded and never read
extern pc::FarPtr mapy;     // "mapy.bin"

// Why load_file gave null.
enum class LoadFailure {
    kNone,
    kPathTooLong,
    kMissing,
    kUnreadable,  // there, but DOS denies reading it (a directory, a device, no permission)
    kTooLong,
    kTooLargeForDos,  // 2 GiB or more: DOS does not open it
    kNoMemory,
    kShortRead
};

// data_dir := the program path up to and including its last separator ('\\' or '/');
// empty when it has none. A directory of more than the 255 characters data_dir holds
// leaves data_dir empty and gives false: no cut-down path (an ancestor directory) is kept.
bool set_data_dir(const char* program_path);

// Sets the sound flags and lpt_port from "konfig.rj", then hands lpt_port to the timer.
void read_config();

// The whole file data_dir + name in a new far-heap buffer; null when the path is longer
// than 127 characters, the file is missing, longer than 65 000 bytes, no memory is left
// or the read comes short. `length` receives the file's length.
pc::FarPtr load_file(const char* name, std::uint16_t* length = nullptr, LoadFailure* why = nullptr);

// "mapy.bin" and the eleven bitmap pointers; a missing or unusable file goes to `problems`.
void load_maps(pc::DataProblems& problems);
// paleta := "paleta.rgb"; missing or under 192 bytes goes to `problems`.
void load_palette(pc::DataProblems& problems);

// The main routine: argv[0] is the program path.
int dos_main(int argc, char** argv);

}  // namespace shooter

// Where hurdles and crates find their data files, and shooter the files of its title
// screen: in the current directory, as the DOS programs did, and when a file is not there,
// in the directory of the program's own file, so that a program started from anywhere
// still finds what lies beside it. (shooter's other files come from data_dir alone.)
// Also how the programs stop when a data file is missing or unusable.
#pragma once

#include <cstdint>
#include <string>

#include "common/variant.h"
#include "platform/data_file_error.h"

// Remembers the directory of `program_path` (argv[0]); "" or a bare name means none.
// Forgets where data files were found so far, and that the program had started.
void set_program_dir(const char* program_path);
// The directory remembered, with its trailing separator, or "".
const std::string& program_dir();
// Opens `name` for reading from the current directory, else, when it is not there, from
// the program's directory: a DOS handle, or -1 with pc::dos_error() saying why (a file
// that is in the current directory but cannot be used is not looked for elsewhere).
int open_data_file(const char* name);
// The places a data file is looked for, for messages: "the current directory" or
// "the current directory and \"/usr/lib/hurdles/\"".
std::string data_file_places();
// The directory the program found its data files in: "" (the current directory) when
// every file open_data_file opened so far was there, else the program's directory.
const std::string& data_directory();
// data_directory() as messages name it: "the current directory" or "\"/usr/lib/hurdles/\"".
std::string data_directory_name();
// Adds to `problems` when `name` cannot be opened (missing, unreadable, too large) or
// holds fewer than `least` bytes; `what` says what the file is.
void check_data_file(pc::DataProblems& problems, const char* name, std::int32_t least,
                     const std::string& what);

// The program has started (its start-up and title are behind it): from now on a data
// file that fails stops it saying that it cannot go on rather than that it cannot start.
void program_started();
// Stops the program (pc::DataFileError) when `problems` holds any.
void stop_if_any(const pc::DataProblems& problems);

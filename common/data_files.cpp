/*
 * Finds data files in the current directory first and beside the program second. set_program_dir
 * has to run before the other functions for the second place to count; until then the stored
 * directory is empty and only the first is tried. check_data_file opens files by the same search
 * and collects problems instead of stopping at one.
 */
#include "common/data_files.h"

#include "platform/pc.h"

namespace {
std::string the_program_dir;
}

void set_program_dir(const char* program_path) {
    the_program_dir = program_path ? program_path : "";
    const auto slash = the_program_dir.find_last_of("/\\");
    if (slash == std::string::npos)
        the_program_dir.clear();
    else
        the_program_dir.resize(slash + 1);
}

const std::string& program_dir() {
    return the_program_dir;
}

int open_data_file(const char* name) {
    const int handle = pc::dos_open(name);
    if (handle >= 0 || the_program_dir.empty()) return handle;
    // A file that is there but unusable is reported, not passed over for another one.
    if (pc::dos_error() != pc::DosError::kFileNotFound) return handle;
    return pc::dos_open(the_program_dir + name);
}

void check_data_file(pc::DataProblems& problems, const char* name, std::int32_t least,
                     const std::string& what) {
    const int handle = open_data_file(name);
    if (handle < 0) {
        problems.add(name, what + " is " + pc::why_not_opened(pc::dos_error()), data_file_places());
        return;
    }
    const std::int32_t length = pc::dos_length(handle);
    pc::dos_close(handle);
    if (length < least)
        problems.add(name,
                     what + " needs at least " + std::to_string(least) + " bytes, the file has " +
                         std::to_string(length),
                     data_file_places());
}

std::string data_file_places() {
    if (the_program_dir.empty()) return "the current directory";
    return "the current directory and \"" + the_program_dir + "\"";
}

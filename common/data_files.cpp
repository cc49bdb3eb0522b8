#include "common/data_files.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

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

std::string data_file_places() {
    if (the_program_dir.empty()) return "the current directory";
    return "the current directory and \"" + the_program_dir + "\"";
}

#endif

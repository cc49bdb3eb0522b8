/*
 * Finds and checks data files and words the messages about them. The state is file-wide:
 * set_program_dir resets it, a successful fallback in open_data_file sets the flag that
 * data_directory reads, and program_started picks the stage stop_if_any reports. set_program_dir
 * has to run before the first open, or only the current directory is searched.
 */
#include "common/data_files.h"

#include "platform/pc.h"

namespace {
std::string the_program_dir;
bool found_beside_program = false;  // a data file came from the program's directory
bool started = false;
const std::string kCurrentDirectory;
}  // namespace

void set_program_dir(const char* program_path) {
    the_program_dir = program_path ? program_path : "";
    // Both separators count. "/games/crates" has its last one at index 6, so resize(7) keeps
    // "/games/".
    const auto slash = the_program_dir.find_last_of("/\\");
    if (slash == std::string::npos)
        the_program_dir.clear();
    else
        the_program_dir.resize(slash + 1);
    found_beside_program = false;
    started = false;
}

const std::string& program_dir() {
    return the_program_dir;
}

int open_data_file(const char* name) {
    const int handle = pc::dos_open(name);
    if (handle >= 0 || the_program_dir.empty()) return handle;
    // A file that is there but unusable is reported, not passed over for another one.
    if (pc::dos_error() != pc::DosError::kFileNotFound) return handle;
    // Plain joining works because the_program_dir, when not empty, ends with its separator.
    const int beside = pc::dos_open(the_program_dir + name);
    // Later opens never clear this, so one file found here makes data_directory name the program's
    // directory from then on.
    if (beside >= 0) found_beside_program = true;
    return beside;
}

const std::string& data_directory() {
    return found_beside_program ? the_program_dir : kCurrentDirectory;
}

std::string data_directory_name() {
    if (data_directory().empty()) return "the current directory";
    return "\"" + data_directory() + "\"";
}

void check_data_file(pc::DataProblems& problems, const char* name, std::int32_t least,
                     const std::string& what) {
    const int handle = open_data_file(name);
    if (handle < 0) {
        problems.add(name, what, pc::why_not_opened(pc::dos_error()), data_file_places());
        return;
    }
    const std::int32_t length = pc::dos_length(handle);
    pc::dos_close(handle);
    if (length < least) problems.add(name, what, pc::too_short(least, length), data_file_places());
}

std::string data_file_places() {
    if (the_program_dir.empty()) return "the current directory";
    return "the current directory and \"" + the_program_dir + "\"";
}

void program_started() {
    started = true;
}

void stop_if_any(const pc::DataProblems& problems) {
    problems.throw_if_any(started ? pc::DataStage::kRunning : pc::DataStage::kStarting);
}

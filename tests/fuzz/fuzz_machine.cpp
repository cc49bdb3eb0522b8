/*
 * Gives the fuzz targets a scratch directory per process, files inside it and machines that run
 * there. The directory appears on the first call of scratch_dir, which the file functions and
 * scratch_config all go through, so a file written before a machine is built lies in that
 * machine's current directory.
 */
#include "fuzz_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "fuzz_check.h"
#include "platform/audio_source.h"

namespace pc::fuzz {

namespace {

// Owns the scratch directory; its destructor removes it at exit.
struct ScratchDir {
    ScratchDir()
        : path(std::filesystem::temp_directory_path() / ("pc-fuzz-" + std::to_string(::getpid()))) {
        // Process numbers are reused, so a directory left by an earlier run is emptied first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

void check_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    // abort runs no static destructors, so the scratch directory stays behind after a failed
    // check.
    std::abort();
}

const std::filesystem::path& scratch_dir() {
    static const ScratchDir dir;
    return dir.path;
}

void write_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::ofstream out(scratch_dir() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

void remove_file(const std::string& name) {
    std::error_code ec;
    std::filesystem::remove(scratch_dir() / name, ec);
}

MachineConfig scratch_config() {
    MachineConfig config;
    config.current_dir = scratch_dir().string();
    config.boot_unix_seconds = 1'000'000'000;
    // Output at the mixer's own rate: no resampling filter to design for every machine
    // (a twentieth of the cost of building one).
    config.audio_rate = kMixRate;
    return config;
}

FreshMachine::FreshMachine(const MachineConfig& config) : machine_(config), scope_(machine_) {}

// The problems are read by letting them throw and catching the error; with none, the list is
// empty.
std::vector<std::string> problem_lines(const DataProblems& problems) {
    try {
        problems.throw_if_any();
    } catch (const DataFileError& e) {
        return e.problems;
    }
    return {};
}

}  // namespace pc::fuzz

// The DOS services the programs use: interrupt vectors (functions 25h/35h), read-only
// file handles in the emulated current directory with DOS's case-insensitive names
// (functions 3Dh, 3Fh, 42h, 3Eh), writes to the standard output and error handles
// (function 40h, handles 1 and 2: the host's own) and the directory search of functions
// 4Eh/4Fh.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/far_pointer.h"

namespace pc {

class Machine;
using Isr = void (*)();

// Why a DOS call failed: the error code a failed call returns in AX, which the run-time
// library keeps in _doserrno.
enum class DosError : std::uint16_t {
    kNone = 0x00,
    kFileNotFound = 0x02,      // no such file (or no such directory on its path)
    kTooManyOpenFiles = 0x04,  // every handle is in use
    kAccessDenied = 0x05,      // the name is a directory or a device, or may not be read
    kInvalidHandle = 0x06,
    // FAT32's DOS refuses to open a file of 2 GiB or more unless the extended open asks
    // for it; no program here does, and their signed 32-bit file positions could not
    // address it. This code is the emulation's own (DOS's codes stop below 0x100).
    kFileTooLarge = 0x100,
};

// The search record of findfirst/findnext.
struct FindRecord {
    char name[13] = {};
    std::uint32_t size = 0;
    std::uint8_t attrib = 0;
    // Where the search stands.
    std::vector<std::string> matches;
    std::size_t next = 0;
    std::vector<std::uint32_t> sizes;
};

class Dos {
  public:
    static constexpr int kMaxHandles = 20;
    enum Seek { kSet = 0, kCur = 1, kEnd = 2 };

    explicit Dos(Machine& m);

    Isr get_vector(int n);
    void set_vector(int n, Isr handler);

    // Returns a handle (5 or more), or -1 with error() saying why.
    int open(const std::string& path);
    // The error of the last call that failed (unchanged by calls that succeed).
    DosError error() const { return error_; }
    // The largest file the handles take, and the last position they address.
    static constexpr std::uintmax_t kLargestFile = 0x7FFFFFFF;
    // Reads into host memory / into emulated memory; returns the byte count, -1 on a bad handle.
    int read(int handle, std::span<std::uint8_t> buffer);
    int read_far(int handle, FarPtr buffer, std::uint16_t count);
    // Returns the new position, -1 on error.
    std::int32_t seek(int handle, std::int32_t offset, Seek whence);
    std::int32_t length(int handle);
    int close(int handle);
    // Writes to the standard output (1) or error (2) handle, which are the host's; the
    // byte count, or -1 for any other handle (the files are opened for reading only).
    int write(int handle, std::span<const std::uint8_t> bytes);
    static constexpr int kStdout = 1;
    static constexpr int kStderr = 2;

    // 0 when a file matches, -1 otherwise. Files whose names do not fit 8.3, and files
    // larger than kLargestFile (which open refuses), are not seen.
    int find_first(const std::string& pattern, FindRecord& record);
    int find_next(FindRecord& record);

    // The host path a DOS path names, resolved case-insensitively; empty if none exists.
    std::filesystem::path resolve(const std::string& path) const;

  private:
    struct OpenFile {
        std::ifstream stream;
        std::int32_t size = 0;
        std::int32_t position = 0;
    };
    OpenFile* file(int handle);
    int fail(DosError why);

    Machine& m_;
    DosError error_ = DosError::kNone;
    std::filesystem::path cwd_;
    std::vector<std::unique_ptr<OpenFile>> files_;
};

// DOS wildcard match of a file name against "*.WAV"-style patterns, case-insensitive.
bool dos_name_matches(const std::string& pattern, const std::string& name);

}  // namespace pc

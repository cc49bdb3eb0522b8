// A file that opens for writing but whose every write fails with "no space left on device",
// as on a full disk: a private copy of /dev/full's device node under `dir` when the test
// may create device nodes (as root), otherwise /dev/full itself (which the test cannot
// remove then). Empty when the system has neither.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

namespace pc::testing {

inline std::string full_disk_file(const std::filesystem::path& dir) {
    const std::filesystem::path own = dir / "full-disk";
    std::error_code ec;
    std::filesystem::remove(own, ec);
    if (::mknod(own.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) return own.string();
    if (std::filesystem::exists("/dev/full", ec)) return "/dev/full";
    return {};
}

}  // namespace pc::testing

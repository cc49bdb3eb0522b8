/*
 * Serves DOS-style file, vector and directory calls from the host's file system. A path goes
 * through the case-insensitive lookup to a host file, whose stream, size and position then sit in
 * a handle table shared by reading, seeking, length and closing. Directory searches take a sorted
 * snapshot of the matches into the caller's record, which later calls step through. Most calls
 * first let a little virtual time pass, so interrupts can run before the call does its work.
 */
#include "platform/dos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "platform/machine.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 0x7F become where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Checks lengths and the dot only, not which characters are used. "LUDKI.BIN" passes with its dot
// at 5 and 9 - 5 - 1 = 3 characters after it; ".ABC" (empty base) and "A.B.C" (second dot) do not.
bool fits_8_3(const std::string& name) {
    const auto dot = name.find('.');
    if (dot == std::string::npos) return !name.empty() && name.size() <= 8;
    if (name.find('.', dot + 1) != std::string::npos) return false;
    return dot >= 1 && dot <= 8 && name.size() - dot - 1 <= 3;
}

// Matches one part (name or extension) with * and ? as DOS does.
bool part_matches(const std::string& p, const std::string& n) {
    std::size_t i = 0;
    for (; i < p.size(); ++i) {
        // Whatever follows a star in the pattern is ignored, so "A*B" matches the same names as
        // "A*".
        if (p[i] == '*') return true;
        if (p[i] == '?') continue;
        if (i >= n.size() || p[i] != n[i]) return false;
    }
    // The pattern is used up here, so the name must be as well: "AB" does not match "ABC".
    return i >= n.size();
}

void split_name(const std::string& s, std::string& base, std::string& ext) {
    const auto dot = s.find('.');
    base = s.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

}  // namespace

bool dos_name_matches(const std::string& pattern, const std::string& name) {
    std::string pb, pe, nb, ne;
    split_name(upper(pattern), pb, pe);
    split_name(upper(name), nb, ne);
    if (pattern.find('.') == std::string::npos) pe = "";
    return part_matches(pb, nb) && part_matches(pe, ne);
}

Dos::Dos(Machine& m) : m_(m), cwd_(m.config().current_dir) {
    // Every slot exists from the start and is null while free, so a handle is used directly as an
    // index.
    files_.resize(kMaxHandles);
}

Isr Dos::get_vector(int n) {
    m_.spend(Machine::kCallCost);
    return m_.get_vector(n);
}

void Dos::set_vector(int n, Isr handler) {
    // Time passes before the table changes, so an interrupt delivered during the call still runs
    // the old handler.
    m_.spend(Machine::kCallCost);
    m_.set_vector(n, handler);
}

// Walks the path one part at a time. Each part must exist before the next is looked up, and an
// empty result means that some part was not found.
fs::path Dos::resolve(const std::string& path) const {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    fs::path at;
    std::size_t pos = 0;
    // The drive letter is dropped, so "C:X" is looked up from the current directory and "C:\X"
    // from the host's root.
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') pos = 2;
    if (pos < p.size() && p[pos] == '/') {
        at = "/";
        ++pos;
    } else {
        at = cwd_;
    }
    while (pos <= p.size()) {
        std::size_t slash = p.find('/', pos);
        if (slash == std::string::npos) slash = p.size();
        const std::string part = p.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at.parent_path();
            continue;
        }
        std::error_code ec;
        // An exact spelling wins; the directory is scanned only when the host has no entry with
        // that case.
        if (fs::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        bool found = false;
        for (const auto& entry : fs::directory_iterator(at, ec)) {
            if (upper(entry.path().filename().string()) == upper(part)) {
                at = entry.path();
                found = true;
                break;
            }
        }
        if (!found) return {};
    }
    return at;
}

int Dos::fail(DosError why) {
    error_ = why;
    return -1;
}

int Dos::open(const std::string& path) {
    m_.spend(Machine::kCallCost);
    auto refuse = [&](DosError why, const char* word) {
        m_.log().log(m_.now(), "file open %s %s", path.c_str(), word);
        return fail(why);
    };
    const fs::path host = resolve(path);
    std::error_code ec;
    if (host.empty()) return refuse(DosError::kFileNotFound, "missing");
    // A directory, a pipe or a device is there but is no file to read (a pipe would block).
    if (!fs::is_regular_file(host, ec)) return refuse(DosError::kAccessDenied, "unreadable");
    const std::uintmax_t size = fs::file_size(host, ec);
    if (ec) return refuse(DosError::kAccessDenied, "unreadable");
    if (size > kLargestFile) return refuse(DosError::kFileTooLarge, "too large");
    // Handles 0 to 4 belong to DOS's standard devices, so their slots stay empty and the file
    // calls refuse them.
    for (int h = 5; h < kMaxHandles; ++h) {
        if (files_[h]) continue;
        auto f = std::make_unique<OpenFile>();
        f->stream.open(host, std::ios::binary);
        if (!f->stream) return refuse(DosError::kAccessDenied, "unreadable");
        // The cast cannot overflow, since sizes above kLargestFile were refused earlier. The size
        // is fixed here and is not looked up again.
        f->size = static_cast<std::int32_t>(size);
        files_[h] = std::move(f);
        m_.log().log(m_.now(), "file open %s ok", path.c_str());
        return h;
    }
    return refuse(DosError::kTooManyOpenFiles, "failed");
}

Dos::OpenFile* Dos::file(int handle) {
    if (handle < 0 || handle >= kMaxHandles || !files_[handle]) {
        error_ = DosError::kInvalidHandle;
        return nullptr;
    }
    return files_[handle].get();
}

int Dos::read(int handle, std::span<std::uint8_t> buffer) {
    m_.spend(Machine::kCallCost);
    OpenFile* f = file(handle);
    if (!f) return -1;
    const std::size_t left =
        f->position < f->size ? static_cast<std::size_t>(f->size - f->position) : 0;
    // A DOS read moves at most 65 535 bytes.
    const std::size_t n = std::min({left, buffer.size(), std::size_t{0xFFFF}});
    // An earlier read that came up short leaves the stream's fail bit set, and seekg would then do
    // nothing.
    f->stream.clear();
    f->stream.seekg(f->position);
    f->stream.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(n));
    const auto got = static_cast<std::int32_t>(f->stream.gcount());
    f->position += got;
    return got;
}

int Dos::read_far(int handle, FarPtr buffer, std::uint16_t count) {
    // A read goes into conventional memory; one that would run past the end of the
    // segment or into the video window is cut short there.
    const std::uint32_t start = buffer.linear();
    // With an offset of 0xFFF0 only 16 bytes remain in the segment, so a count of 0x100 becomes
    // 16.
    std::uint32_t n = std::min<std::uint32_t>(count, 0x10000u - buffer.off);
    if (start < Memory::kVideoBase)
        n = std::min(n, Memory::kVideoBase - start);
    else
        n = 0;
    return read(handle, m_.memory().ram(start, n));
}

std::int32_t Dos::seek(int handle, std::int32_t offset, Seek whence) {
    m_.spend(Machine::kCallCost);
    OpenFile* f = file(handle);
    if (!f) return -1;
    const std::int64_t base = whence == kSet ? 0 : whence == kCur ? f->position : f->size;
    // The sum is made in 64 bits, so a large position plus a large offset cannot wrap before the
    // range check. A position past the end of the file is accepted, and reads there give 0 bytes.
    const std::int64_t to = base + offset;
    if (to < 0 || to > static_cast<std::int64_t>(kLargestFile)) return -1;
    f->position = static_cast<std::int32_t>(to);
    return f->position;
}

std::int32_t Dos::length(int handle) {
    m_.spend(Machine::kCallCost);
    OpenFile* f = file(handle);
    return f ? f->size : -1;
}

int Dos::write(int handle, std::span<const std::uint8_t> bytes) {
    m_.spend(Machine::kCallCost);
    std::FILE* to = handle == kStdout ? stdout : handle == kStderr ? stderr : nullptr;
    if (!to) return fail(DosError::kInvalidHandle);
    const std::size_t n = std::fwrite(bytes.data(), 1, bytes.size(), to);
    std::fflush(to);
    return static_cast<int>(n);
}

int Dos::close(int handle) {
    m_.spend(Machine::kCallCost);
    if (!file(handle)) return -1;
    // Destroying the entry closes the host stream and frees the slot, which a later open may hand
    // out again.
    files_[handle].reset();
    return 0;
}

int Dos::find_first(const std::string& pattern, FindRecord& record) {
    m_.spend(Machine::kCallCost);
    record.matches.clear();
    record.sizes.clear();
    record.next = 0;
    std::string dir_part, name_part = pattern;
    std::replace(name_part.begin(), name_part.end(), '\\', '/');
    const auto slash = name_part.rfind('/');
    if (slash != std::string::npos) {
        // The slash stays with the directory: for "\*.WAV" it leaves "/", the root, where an empty
        // string would mean the current directory.
        dir_part = name_part.substr(0, slash + 1);
        name_part = name_part.substr(slash + 1);
    }
    const fs::path dir = dir_part.empty() ? cwd_ : resolve(dir_part);
    std::error_code ec;
    std::vector<std::pair<std::string, std::uint32_t>> found;
    if (!dir.empty()) {
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string name = entry.path().filename().string();
            if (!fits_8_3(name) || !dos_name_matches(name_part, name)) continue;
            const std::uintmax_t size = entry.file_size(ec);
            if (ec || size > kLargestFile) continue;
            found.emplace_back(upper(name), static_cast<std::uint32_t>(size));
        }
    }
    // Directory order on the host is arbitrary; sorting keeps every run the same.
    std::sort(found.begin(), found.end());
    for (auto& [n, s] : found) {
        record.matches.push_back(n);
        record.sizes.push_back(s);
    }
    // The first match is delivered by the same step as the later ones, so an empty result gives -1
    // here too.
    return find_next(record);
}

int Dos::find_next(FindRecord& record) {
    if (record.next >= record.matches.size()) return -1;
    const std::string& n = record.matches[record.next];
    std::fill(std::begin(record.name), std::end(record.name), '\0');
    // An 8.3 name has at most 8 + 1 + 3 = 12 characters, so the thirteenth byte keeps the zero
    // from the fill and ends the string.
    std::copy_n(n.begin(), std::min<std::size_t>(n.size(), 12), record.name);
    record.size = record.sizes[record.next];
    ++record.next;
    return 0;
}

}  // namespace pc

// The regression driver of a fuzz target: runs LLVMFuzzerTestOneInput over every file of
// the target's seed corpus, over inputs at the size boundaries of the loaders (empty, one
// byte, 65 000 / 65 001 bytes and the 16-bit limit), and over a fixed sequence of
// mutations of the seeds. An input that crashes, breaks a sanitizer check or a property is
// written to "<program>.crash" in the working directory, and its origin is printed.
//
//   <program> <corpus folder> [mutations]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "byte_mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// The sanitizers' runtime calls this back before it stops the process; weak, so that a
// build without sanitizers links too.
extern "C" [[gnu::weak]] void __sanitizer_set_death_callback(void (*callback)());

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMutationSeed = 0x2B4F1D07;
constexpr std::size_t kDefaultMutations = 3000;
// Larger than any file a loader accepts (65 000 bytes), and past the 16-bit lengths.
constexpr std::size_t kMaxInput = 66000;

// What is running now, for the crash report (written from a signal handler).
struct Current {
    std::vector<std::uint8_t> input;
    std::string origin;
    std::string crash_file;
} current;

void write_all(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Only async-signal-safe calls: the input and its origin go out as they are.
void report_crash() {
    const int fd = ::open(current.crash_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        write_all(fd, current.input.data(), current.input.size());
        ::close(fd);
    }
    static constexpr char kHead[] = "\nfuzz replay: the input that failed is ";
    write_all(2, kHead, sizeof kHead - 1);
    write_all(2, current.origin.data(), current.origin.size());
    static constexpr char kSaved[] = ", saved as ";
    write_all(2, kSaved, sizeof kSaved - 1);
    write_all(2, current.crash_file.data(), current.crash_file.size());
    write_all(2, "\n", 1);
}

extern "C" void on_signal(int signal) {
    report_crash();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void run(std::vector<std::uint8_t> input, std::string origin) {
    current.input = std::move(input);
    current.origin = std::move(origin);
    // A buffer of exactly the input's size, as libFuzzer hands it over: a read past its
    // end is a heap overflow that the address sanitizer reports.
    const auto exact = std::make_unique<std::uint8_t[]>(current.input.size());
    std::copy(current.input.begin(), current.input.end(), exact.get());
    LLVMFuzzerTestOneInput(exact.get(), current.input.size());
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `seed` repeated (or zeros, for an empty seed) up to `size` bytes.
std::vector<std::uint8_t> grown(const std::vector<std::uint8_t>& seed, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    if (!seed.empty())
        for (std::size_t i = 0; i < size; ++i) bytes[i] = seed[i % seed.size()];
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [mutations]\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    const std::size_t mutations = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : kDefaultMutations;
    current.crash_file = fs::path(argv[0]).filename().string() + ".crash";
    current.input.reserve(kMaxInput);
    for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(s, on_signal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(report_crash);

    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(corpus))
        if (entry.is_regular_file()) names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        std::fprintf(stderr, "%s: no seed files in %s\n", argv[0], corpus.c_str());
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& name : names) seeds.push_back(read_file(name));

    const auto start = std::chrono::steady_clock::now();
    std::size_t inputs = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i, ++inputs)
        run(seeds[i], "seed " + names[i].filename().string());

    run({}, "the empty input");
    for (std::uint8_t b : {0x00, 0x7F, 0x80, 0xFF}) run({b}, "one byte " + std::to_string(b));
    inputs += 5;
    for (std::size_t size : {65000u, 65001u, 65535u, 65536u, 65537u}) {
        run(grown(seeds.front(), size),
            "seed " + names.front().filename().string() + " grown to " + std::to_string(size));
        run(grown({}, size), std::to_string(size) + " zero bytes");
        inputs += 2;
    }

    pc::fuzz::ByteMutator mutator(kMutationSeed);
    for (std::size_t i = 0; i < mutations; ++i, ++inputs) {
        const std::size_t from = mutator.below(seeds.size());
        run(mutator.mutate(seeds[from], kMaxInput),
            "mutation " + std::to_string(i) + " of seed " + names[from].filename().string());
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu inputs in %.2f s (%.0f a second), no failure\n",
                fs::path(argv[0]).filename().c_str(), inputs, seconds, inputs / seconds);
    return 0;
}

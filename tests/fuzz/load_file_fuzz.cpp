// Fuzz target "load_file": shooter's whole-file loader through the program's directory.
// A file of at most 65 000 bytes comes back whole in a new far-heap buffer; a longer one
// gives null, "too long", and takes no memory. An input whose first byte is 0xF0 or more
// is loaded under a long name instead, so that data_dir + name is 120-135 characters:
// beyond 127 the loader refuses the path before it opens anything.
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/pc.h"
#include "shooter/config.h"
#include "shooter/frame.h"

namespace {

using shooter::LoadFailure;

// The name under which the input is loaded, with data_dir `dir`.
std::string file_name(const std::string& dir, const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[0] < 0xF0) return "font18.1kf";
    const std::size_t path_length = 120 + (data[0] - 0xF0u);
    return std::string(path_length - dir.size() - 4, 'n') + ".bin";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string program_dir = pc::fuzz::scratch_dir().string() + "/";
    const std::string name = file_name(program_dir, data, size);
    pc::fuzz::write_file(name, {data, size});
    pc::fuzz::FreshMachine machine;
    std::strcpy(shooter::data_dir, program_dir.c_str());

    const std::uint32_t free_before = machine->heap().bytes_free();
    std::uint16_t length = 0xAAAA;
    LoadFailure why = LoadFailure::kNone;
    const pc::FarPtr buffer = shooter::load_file(name.c_str(), &length, &why);

    if (program_dir.size() + name.size() > shooter::kMaxPath) {
        FUZZ_CHECK(buffer.is_null() && why == LoadFailure::kPathTooLong && length == 0);
    } else if (size > static_cast<std::size_t>(shooter::kMaxFile)) {
        FUZZ_CHECK(buffer.is_null() && why == LoadFailure::kTooLong && length == 0);
    } else {
        FUZZ_CHECK(!buffer.is_null() && why == LoadFailure::kNone && length == size);
        const auto loaded = pc::far_bytes(buffer, length);
        FUZZ_CHECK(loaded.size() == size);
        FUZZ_CHECK(size == 0 || std::memcmp(loaded.data(), data, size) == 0);
        // A buffer of that length: the far heap hands out whole paragraphs.
        const std::uint32_t taken = free_before - machine->heap().bytes_free();
        FUZZ_CHECK(taken >= size && taken <= size + 16);
        return 0;
    }
    FUZZ_CHECK(machine->heap().bytes_free() == free_before);
    return 0;
}

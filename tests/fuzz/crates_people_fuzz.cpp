// Fuzz target "crates_people": the input as "ludki.bin". A file of at least 4 800 bytes
// fills ltab with its first 4 800; a shorter one is reported once, naming the file, and
// ltab is left as it was.
#include <cstring>

#include "crates/ekran.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/data_file_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint8_t kUntouched = 0x5A;
    pc::fuzz::write_file(crates::kPeopleFile, {data, size});
    pc::fuzz::FreshMachine machine;
    std::memset(crates::ltab, kUntouched, sizeof crates::ltab);

    bool loaded = true;
    try {
        crates::ludplik();
    } catch (const pc::DataFileError& e) {
        loaded = false;
        FUZZ_CHECK(e.problems.size() == 1);
        FUZZ_CHECK(e.problems[0].starts_with("\"ludki.bin\""));
    }
    FUZZ_CHECK(loaded == (size >= static_cast<std::size_t>(crates::kPeopleBytes)));
    for (std::size_t i = 0; i < sizeof crates::ltab; ++i)
        FUZZ_CHECK(crates::ltab[i] == (loaded ? data[i] : kUntouched));
    return 0;
}

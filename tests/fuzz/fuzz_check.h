// The assertion of a fuzz target: a broken property stops the process as a crash does, so
// that libFuzzer and the replay driver both keep the input that broke it.
#pragma once

namespace pc::fuzz {

[[noreturn]] void check_failed(const char* condition, const char* file, int line);

}  // namespace pc::fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::pc::fuzz::check_failed(#condition, __FILE__, __LINE__))

// Fuzz target "konfig_rj": the sound configuration of shooter, read from the current
// directory (empty data_dir) and through the program's directory (data_dir the scratch
// directory's absolute path). Byte 1 alone chooses the device: "g" speaker, "b" Sound
// Blaster, "1" / "2" the converter on the port the BIOS data area names, "c" none, any
// other byte or a file without it the Sound Blaster; exactly one flag is set.
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/pc.h"
#include "shooter/config.h"
#include "shooter/frame.h"

namespace {

constexpr std::uint16_t kLpt1 = 0x378;
constexpr std::uint16_t kLpt2 = 0x278;
constexpr std::uint16_t kUntouched = 0xBEEF;  // lpt_port before the call

struct Expected {
    std::uint16_t blaster, lpt, speaker, none, port;
};

Expected expected(const std::uint8_t* data, std::size_t size) {
    switch (size >= 2 ? data[1] : 0) {
        case 'g':
            return {0, 0, 1, 0, kUntouched};
        case '1':
            return {0, 1, 0, 0, kLpt1};
        case '2':
            return {0, 1, 0, 0, kLpt2};
        case 'c':
            return {0, 0, 0, 1, kUntouched};
        default:
            return {1, 0, 0, 0, kUntouched};
    }
}

void check_read_config(const char* dir, const Expected& want) {
    std::strcpy(shooter::data_dir, dir);
    shooter::snd_blaster = shooter::snd_lpt = shooter::snd_speaker = shooter::snd_none = 7;
    shooter::lpt_port = kUntouched;
    shooter::read_config();
    FUZZ_CHECK(shooter::snd_blaster == want.blaster);
    FUZZ_CHECK(shooter::snd_lpt == want.lpt);
    FUZZ_CHECK(shooter::snd_speaker == want.speaker);
    FUZZ_CHECK(shooter::snd_none == want.none);
    FUZZ_CHECK(shooter::lpt_port == want.port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string program_dir = pc::fuzz::scratch_dir().string() + "/";
    pc::fuzz::write_file("konfig.rj", {data, size});
    const Expected want = expected(data, size);
    pc::MachineConfig config = pc::fuzz::scratch_config();
    config.lpt1 = kLpt1;
    config.lpt2 = kLpt2;
    pc::fuzz::FreshMachine machine(config);
    check_read_config("", want);
    check_read_config(program_dir.c_str(), want);
    return 0;
}

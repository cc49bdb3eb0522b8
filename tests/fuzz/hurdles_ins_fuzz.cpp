// Fuzz target "hurdles_ins": one "INS.INS" read by fm_init of hurdles with a Sound Blaster
// present, and its instruments loaded by the FM driver. A file under 768 bytes stops the
// program with a message naming the file and takes no memory; a longer one gives
// instrumenty its first 768 bytes with the low six bits of byte 3 of each record cleared.
// Then six programs chosen by the input play a note each on channels 0-5 (the first six
// voices): every register of the voice holds its record's byte (wave select in two bits,
// feedback/connection in four, the carrier level at full velocity as the record gives it),
// a program number beyond the bank leaves the channel's instrument, and music-off keys
// every voice off.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "hurdles/fm_driver.h"
#include "hurdles/playfm.h"
#include "hurdles/sblaster.h"
#include "hurdles/soundm.h"
#include "platform/audio_devices.h"
#include "platform/pc.h"

namespace {

constexpr int kModSlot[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

std::uint8_t reg(pc::Machine& m, int r) {
    return m.audio().opl().register_value(static_cast<std::uint8_t>(r));
}

void check_voice(pc::Machine& m, int voice, const std::uint8_t* rec) {
    const int mod = kModSlot[voice];
    const int car = mod + 3;
    FUZZ_CHECK(reg(m, 0x20 + mod) == rec[0]);
    FUZZ_CHECK(reg(m, 0x20 + car) == rec[1]);
    FUZZ_CHECK(reg(m, 0x40 + mod) == rec[2]);
    FUZZ_CHECK(reg(m, 0x40 + car) == rec[3]);
    FUZZ_CHECK(reg(m, 0x60 + mod) == rec[4]);
    FUZZ_CHECK(reg(m, 0x60 + car) == rec[5]);
    FUZZ_CHECK(reg(m, 0x80 + mod) == rec[6]);
    FUZZ_CHECK(reg(m, 0x80 + car) == rec[7]);
    FUZZ_CHECK(reg(m, 0xE0 + mod) == (rec[8] & 3));
    FUZZ_CHECK(reg(m, 0xE0 + car) == (rec[9] & 3));
    FUZZ_CHECK(reg(m, 0xC0 + voice) == (rec[10] & 0x0F));
    FUZZ_CHECK((reg(m, 0xB0 + voice) & 0x20) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::fuzz::write_file("INS.INS", {data, size});
    pc::fuzz::FreshMachine machine;
    hurdles::player = hurdles::PlayerState{};
    hurdles::melodia = {};
    hurdles::init_sounds();
    FUZZ_CHECK(hurdles::SB_present() == 1);
    const std::uint32_t free_before = machine->heap().bytes_free();

    int started = -1;
    try {
        started = hurdles::fm_init();
    } catch (const pc::DataFileError& e) {
        const std::string what = e.what();
        FUZZ_CHECK(size < 768);
        FUZZ_CHECK(what.find("\"INS.INS\", the instrument bank (48 records of 16 bytes): too "
                             "short: 768 bytes needed, the file has " +
                             pc::bytes_text(static_cast<std::int64_t>(size)) + " (looked for in") ==
                   0);
        FUZZ_CHECK(hurdles::player.fm == 0);
        FUZZ_CHECK(machine->heap().bytes_free() == free_before);
        hurdles::close_sounds();
        return 0;
    }
    FUZZ_CHECK(size >= 768 && started == 1 && hurdles::player.fm == 1);
    for (std::size_t i = 0; i < 768; ++i)
        FUZZ_CHECK(hurdles::instrumenty[i] == (i % 16 == 3 ? (data[i] & 0xC0) : data[i]));

    for (int ch = 0; ch < 6; ++ch) {
        const int program = (data[ch * 131 % 768] + ch * 7) % 48;
        hurdles::sbfd_program_change(static_cast<std::uint8_t>(ch),
                                     static_cast<std::uint8_t>(program));
        // Beyond the bank: ignored.
        hurdles::sbfd_program_change(static_cast<std::uint8_t>(ch),
                                     static_cast<std::uint8_t>(48 + data[ch] % 208));
        hurdles::sbfd_note_on(static_cast<std::uint8_t>(ch),
                              static_cast<std::uint8_t>(data[ch + 6]), 127);
        check_voice(*machine, ch, hurdles::instrumenty + program * 16);
    }
    hurdles::sbfd_music_off();
    for (int v = 0; v < 9; ++v) FUZZ_CHECK((reg(*machine, 0xB0 + v) & 0x20) == 0);

    hurdles::fm_close();
    FUZZ_CHECK(machine->heap().bytes_free() == free_before);
    hurdles::close_sounds();
    return 0;
}

// Fuzz target "sample": one sample file loaded by shooter in the form of each sound
// device. With the Sound Blaster (or no sound) it becomes a chain of 526-byte blocks of
// at most 512 sample bytes, each block's bytes inside one 64 KiB DMA page and its page and
// offset fields naming them; for the PC speaker and the parallel-port converter it is one
// whole buffer (speaker: bytes above 0x7F become 3, the others 0). An empty file gives
// null. Lengths are 16-bit: the contents are checked up to 65 535 bytes, longer files
// only for safety.

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "platform/pc.h"
#include "shooter/config.h"
#include "shooter/sample_block.h"
#include "shooter/sound_engine.h"

namespace {

namespace sb = shooter::sample_block;

enum class Device { kBlaster, kNone, kSpeaker, kLpt };

constexpr std::size_t kLargest = 0xFFFF;

void set_device(Device device) {
    shooter::snd_blaster = device == Device::kBlaster;
    shooter::snd_none = device == Device::kNone;
    shooter::snd_speaker = device == Device::kSpeaker;
    shooter::snd_lpt = device == Device::kLpt;
}

void check_chain(pc::FarPtr first, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    std::size_t blocks = 0;
    for (pc::FarPtr block = first; !block.is_null(); block = sb::next(block)) {
        FUZZ_CHECK(++blocks <= (size + sb::kDataBytes - 1) / sb::kDataBytes);
        FUZZ_CHECK(pc::peekb(block + sb::kFirst) == (blocks == 1 ? 1 : 0));
        const std::uint16_t length = sb::length(block);
        FUZZ_CHECK(length >= 1 && length <= sb::kDataBytes && done + length <= size);
        const std::uint32_t bytes = (block + sb::kData).linear();
        FUZZ_CHECK((bytes >> 16) == ((bytes + length - 1) >> 16));
        FUZZ_CHECK(pc::peekb(block + sb::kPage) == (bytes >> 16));
        FUZZ_CHECK(pc::peek(block + sb::kOffset) == (bytes & 0xFFFF));
        const auto loaded = pc::far_bytes(block + sb::kData, length);
        for (std::size_t i = 0; i < length; ++i) FUZZ_CHECK(loaded[i] == data[done + i]);
        done += length;
    }
    FUZZ_CHECK(done == size);
}

void check_whole(pc::FarPtr record, Device device, const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(sb::length(record) == size);
    const auto loaded = pc::far_bytes(sb::buffer(record), static_cast<std::uint32_t>(size));
    FUZZ_CHECK(loaded.size() == size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t want =
            device == Device::kSpeaker ? (data[i] > 0x7F ? 0x03 : 0x00) : data[i];
        FUZZ_CHECK(loaded[i] == want);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::fuzz::write_file("expl.sam", {data, size});
    shooter::data_dir[0] = '\0';
    // One machine for the four loads: each one finds the far heap where the one before
    // left it, so the chains' blocks fall on other DMA page boundaries.
    pc::fuzz::FreshMachine machine;
    for (Device device : {Device::kBlaster, Device::kSpeaker, Device::kNone, Device::kLpt}) {
        set_device(device);
        const pc::FarPtr sample = shooter::load_sample("expl.sam");
        if (size > kLargest) continue;
        if (size == 0) {
            FUZZ_CHECK(sample.is_null());
            continue;
        }
        FUZZ_CHECK(!sample.is_null());
        if (device == Device::kSpeaker || device == Device::kLpt)
            check_whole(sample, device, data, size);
        else
            check_chain(sample, data, size);
    }
    return 0;
}

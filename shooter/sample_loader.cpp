#include <string>

#include "platform/pc.h"
#include "shooter/config.h"
#include "shooter/sample_block.h"
#include "shooter/sound_engine.h"

namespace shooter {

namespace {

namespace sb = sample_block;

// The speaker path plays one bit pair per byte: gate and data of port 0x61.
constexpr std::uint8_t kSpeakerHigh = 0x03;
constexpr std::uint8_t kSpeakerLow = 0x00;

bool same_dma_page(std::uint32_t a, std::uint32_t b) {
    return (a >> 16) == (b >> 16);
}

// A 526-byte block whose data bytes 4-515 lie in one 64 KiB page. Blocks found
// unsuitable stay allocated and are never used. Null when memory runs out.
pc::FarPtr allocate_block() {
    for (;;) {
        const pc::FarPtr block = pc::farmalloc(sb::kSize);
        if (block.is_null()) return block;
        if (same_dma_page((block + sb::kData).linear(),
                          (block + (sb::kData + sb::kDataBytes - 1)).linear()))
            return block;
    }
}

pc::FarPtr load_whole(int handle, std::uint16_t length) {
    const pc::FarPtr record = pc::farmalloc(sb::kSize);
    const pc::FarPtr buffer = pc::farmalloc(length);
    if (record.is_null() || buffer.is_null()) return {};
    pc::dos_read_far(handle, buffer, length);
    if (snd_speaker) {
        for (std::uint8_t& byte : pc::far_bytes(buffer, length))
            byte = byte > 0x7F ? kSpeakerHigh : kSpeakerLow;
    }
    sb::write_far(record + sb::kBuffer, buffer);
    pc::poke(record + sb::kLength, length);
    return record;
}

pc::FarPtr load_chain(int handle, std::uint16_t length) {
    const int blocks = (length + sb::kDataBytes - 1) / sb::kDataBytes;
    pc::FarPtr first;
    pc::FarPtr previous;
    for (int i = 0; i < blocks; ++i) {
        const pc::FarPtr block = allocate_block();
        if (block.is_null()) return {};
        const pc::FarPtr data = block + sb::kData;
        pc::pokeb(block + sb::kPage, static_cast<std::uint8_t>(data.linear() >> 16));
        pc::poke(block + sb::kOffset, static_cast<std::uint16_t>(data.linear()));
        if (previous.is_null()) {
            first = block;
        } else {
            sb::write_far(previous + sb::kNext, block);
        }
        sb::write_far(block + sb::kNext, pc::FarPtr{});
        const int read = pc::dos_read_far(handle, data, sb::kDataBytes);
        pc::pokeb(block + sb::kFirst, 0);
        // A block the file could not fill would be a transfer of 65 536 bytes: the chain
        // ends before it.
        if (read <= 0) {
            if (previous.is_null()) return {};
            sb::write_far(previous + sb::kNext, pc::FarPtr{});
            break;
        }
        pc::poke(block + sb::kLength, static_cast<std::uint16_t>(read));
        previous = block;
    }
    if (!first.is_null()) pc::pokeb(first + sb::kFirst, 1);
    return first;
}

}  // namespace

pc::FarPtr load_sample(const char* name) {
    const int handle = pc::dos_open(std::string(data_dir) + name);
    if (handle < 0) return {};
    const std::uint16_t length = static_cast<std::uint16_t>(pc::dos_length(handle));
    pc::FarPtr sample;
    if (length != 0)
        sample = (snd_speaker || snd_lpt) ? load_whole(handle, length) : load_chain(handle, length);
    pc::dos_close(handle);
    return sample;
}

}  // namespace shooter

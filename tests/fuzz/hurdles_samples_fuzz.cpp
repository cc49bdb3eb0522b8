// Fuzz target "hurdles_samples": the sample set of hurdles loading a directory of "*.WAV"
// files, with the Sound Blaster found. The input's first byte gives the number of files
// (1 to 34: more than the 30 the set takes), the rest is cut into that many files of
// nearly equal size, written as F00.WAV, F01.WAV, ... The set must take exactly the files
// that hold data after their 44-byte header, the first 30 of them in the order the
// directory search gives; each slot holds the file's data bytes (at most 1 250) and
// nothing else; copying a round's sample into the output buffer writes only its own
// bytes; a jump plays it as one DMA block that ends; and at the end the heap, the vectors
// and the card are as before.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "hurdles/sample_set.h"
#include "hurdles/sblaster.h"
#include "hurdles/soundm.h"
#include "platform/pc.h"

namespace {

constexpr int kMostFiles = 34;
constexpr std::uint8_t kSentinel = 0xA5;

std::string file_name(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.WAV", i);
    return name;
}

void remove_old_samples() {
    std::vector<std::filesystem::path> old;
    for (const auto& entry : std::filesystem::directory_iterator(pc::fuzz::scratch_dir()))
        if (entry.path().extension() == ".WAV") old.push_back(entry.path());
    for (const auto& p : old) pc::fuzz::remove_file(p.filename().string());
}

void reset_globals() {
    hurdles::_SBPresentFlag = 0;
    hurdles::_SBirqNo = 999;
    hurdles::_SampleActive = 0;
    hurdles::_SampleDataLen = 0;
    hurdles::MaskInterrupt = 0;
    hurdles::close_sounds();
    hurdles::sptr = {};
    hurdles::sbptr = {};
    hurdles::sb_jest = 0;
    hurdles::NSounds = 0;
    hurdles::NrSound = 0;
    hurdles::dptr = {};
}

struct Piece {
    std::string name;
    const std::uint8_t* bytes;
    std::size_t size;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int count = size == 0 ? 1 : 1 + data[0] % kMostFiles;
    const std::uint8_t* rest = size == 0 ? data : data + 1;
    const std::size_t rest_size = size == 0 ? 0 : size - 1;

    remove_old_samples();
    std::vector<Piece> pieces;
    const std::size_t each = rest_size / static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = each * static_cast<std::size_t>(i);
        const std::size_t n = i == count - 1 ? rest_size - at : each;
        pieces.push_back({file_name(i), rest + at, n});
        pc::fuzz::write_file(pieces.back().name, {rest + at, n});
    }
    // What the set must take: the files with data, in name order, the first 30.
    std::vector<const Piece*> usable;
    for (const Piece& p : pieces)
        if (p.size > static_cast<std::size_t>(hurdles::kWavHeader) &&
            usable.size() < static_cast<std::size_t>(hurdles::kMaxSounds))
            usable.push_back(&p);

    reset_globals();
    pc::fuzz::FreshMachine machine;
    const std::uint32_t free_at_start = machine->heap().bytes_free();
    hurdles::init_sounds();
    FUZZ_CHECK(hurdles::SB_present() == 1);
    hurdles::getbptr();
    FUZZ_CHECK(!hurdles::sbptr.is_null());
    hurdles::sb_jest = 1;
    const std::uint32_t free_before = machine->heap().bytes_free();
    hurdles::get_sounds();

    FUZZ_CHECK(hurdles::NSounds == static_cast<int>(usable.size()));
    std::vector<const Piece*> taken;
    for (int i = 0; i < hurdles::NSounds; ++i) {
        const std::string name = hurdles::dnames[i];
        const auto it = std::find_if(usable.begin(), usable.end(),
                                     [&](const Piece* p) { return p->name == name; });
        FUZZ_CHECK(it != usable.end());
        FUZZ_CHECK(std::find(taken.begin(), taken.end(), *it) == taken.end());
        taken.push_back(*it);
        const Piece& p = **it;
        const std::size_t want = std::min<std::size_t>(
            p.size - hurdles::kWavHeader, static_cast<std::size_t>(hurdles::kSlotBytes));
        FUZZ_CHECK(hurdles::dbegin[i] == i * hurdles::kSlotBytes);
        FUZZ_CHECK(hurdles::dlength[i] == want);
        const auto slot =
            pc::far_bytes(hurdles::dptr + hurdles::dbegin[i], static_cast<std::uint32_t>(want));
        FUZZ_CHECK(slot.size() == want);
        FUZZ_CHECK(std::equal(slot.begin(), slot.end(), p.bytes + hurdles::kWavHeader));
    }

    // Each round's copy writes its own bytes and nothing else of the 4 096-byte block.
    const std::uint32_t block = hurdles::sptr.linear();
    const std::uint32_t buffer = hurdles::sbptr.linear();
    for (hurdles::NrSound = 0; hurdles::NrSound < hurdles::NSounds; ++hurdles::NrSound) {
        auto whole = pc::far_bytes(hurdles::sptr, 4096);
        std::fill(whole.begin(), whole.end(), kSentinel);
        hurdles::init_dzwiek();
        const std::uint32_t length = hurdles::dlength[hurdles::NrSound];
        const auto slot = pc::far_bytes(hurdles::dptr + hurdles::dbegin[hurdles::NrSound], length);
        for (std::uint32_t i = 0; i < 4096; ++i) {
            const std::uint32_t at = block + i;
            if (at >= buffer && at < buffer + length)
                FUZZ_CHECK(whole[i] == slot[at - buffer]);
            else
                FUZZ_CHECK(whole[i] == kSentinel);
        }
    }

    // The last round's sample plays as one block and ends.
    if (hurdles::NSounds > 0) {
        hurdles::NrSound = static_cast<std::int16_t>(hurdles::NSounds - 1);
        hurdles::play_dzwiek();
        FUZZ_CHECK(hurdles::is_playing() == 1);
        const pc::Time end = machine->now() + pc::kSecond;
        while (hurdles::is_playing() && machine->now() < end) machine->spend(pc::kMillisecond);
        FUZZ_CHECK(hurdles::is_playing() == 0);
    }

    hurdles::end_sounds();
    FUZZ_CHECK(machine->heap().bytes_free() == free_before);
    hurdles::freebptr();
    hurdles::close_sounds();
    FUZZ_CHECK(machine->heap().bytes_free() == free_at_start);
    FUZZ_CHECK(!machine->exit_report().has_errors());
    return 0;
}

// The jump samples and the sound calls of the game. Every "*.WAV" file of the directory
// the program found its data in is read at start-up into a slot of 1 250 bytes of the
// sample store, in a shuffled order; before
// each round the round's sample is copied into the card's output buffer, and each jump
// plays it from there.
#include "hurdles/sample_set.h"

#include <cstring>
#include <string>

#include "common/data_files.h"
#include "hurdles/playfm.h"
#include "hurdles/soundm.h"
#include "platform/pc.h"

namespace hurdles {

int sb_jest = 0;

std::int16_t NSounds = 0;
std::int16_t NrSound = 0;
char dnames[kMaxSounds][13] = {};
std::uint16_t dbegin[kMaxSounds] = {};
std::uint16_t dlength[kMaxSounds] = {};
pc::FarPtr dptr;

namespace {

constexpr const char* kSamplePattern = "*.WAV";
constexpr const char* kSampleWhat = "a jump sample";

// Says once, on the standard error, that a sample file cannot be used and is left out.
void say_skipped(const char* name, const std::string& wrong) {
    pc::dos_say("hurdles: " + pc::data_problem(name, kSampleWhat, wrong, data_directory_name()) +
                "; the game goes on without it\n");
}

// Lists the sample files of `dir` ("" for the current directory) into dnames: the first
// kMaxSounds found that hold any data after their header.
void list_samples(const std::string& dir) {
    pc::FindRecord record;
    for (int found = pc::findfirst(dir + kSamplePattern, record);
         found == 0 && NSounds < kMaxSounds; found = pc::findnext(record)) {
        if (record.size <= static_cast<std::uint32_t>(kWavHeader)) {
            say_skipped(record.name, "no sound data after its 44-byte header");
            continue;
        }
        std::memcpy(dnames[NSounds], record.name, sizeof dnames[NSounds]);
        dnames[NSounds][sizeof dnames[NSounds] - 1] = '\0';
        ++NSounds;
    }
}

// Reads the data of the file at `path` (after its header, at most one slot) into slot
// `slot`; the bytes read, or 0 with `wrong` saying why nothing could be read.
std::uint16_t load_sample(const std::string& path, int slot, std::string& wrong) {
    const int handle = pc::dos_open(path);
    if (handle < 0) {
        wrong = pc::why_not_opened(pc::dos_error());
        return 0;
    }
    const std::int32_t size = pc::dos_seek(handle, 0, 2);
    std::int32_t length = size - kWavHeader;
    if (length > kSlotBytes) length = kSlotBytes;
    int got = 0;
    if (length > 0 && pc::dos_seek(handle, kWavHeader, 0) == kWavHeader) {
        got =
            pc::dos_read_far(handle, dptr + slot * kSlotBytes, static_cast<std::uint16_t>(length));
    }
    pc::dos_close(handle);
    if (got > 0) return static_cast<std::uint16_t>(got);
    wrong = length > 0 ? pc::kNotReadToItsEnd : "no sound data after its 44-byte header";
    return 0;
}

}  // namespace

void init_sb() {
    init_sounds();
    getbptr();
    sb_jest = fm_init() != 0 ? 1 : 0;
}

void close_sb() {
    fm_close();
    freebptr();
    close_sounds();
}

void get_sounds() {
    if (sb_jest == 0) return;
    NSounds = 0;
    // Beside the program's data, not among whatever waves the current directory holds.
    const std::string dir = data_directory();
    list_samples(dir);
    if (NSounds == 0) return;

    dptr = pc::farmalloc(static_cast<std::uint32_t>(NSounds) * kSlotBytes);
    if (dptr.is_null()) {
        NSounds = 0;
        return;
    }

    for (int i = 0; i < NSounds; ++i) {
        const int j = static_cast<int>(static_cast<std::int32_t>(pc::rand()) * NSounds / 32768);
        char name[13];
        std::memcpy(name, dnames[i], sizeof name);
        std::memcpy(dnames[i], dnames[j], sizeof name);
        std::memcpy(dnames[j], name, sizeof name);
    }

    // A file that cannot be read after all is said and gives up its place to the next
    // one, whose name, length and data all move into that place together.
    int loaded = 0;
    for (int i = 0; i < NSounds; ++i) {
        std::string wrong;
        const std::uint16_t length = load_sample(dir + dnames[i], loaded, wrong);
        if (length == 0) {
            say_skipped(dnames[i], wrong);
            continue;
        }
        if (loaded != i) std::memcpy(dnames[loaded], dnames[i], sizeof dnames[i]);
        dbegin[loaded] = static_cast<std::uint16_t>(loaded * kSlotBytes);
        dlength[loaded] = length;
        ++loaded;
    }
    NSounds = static_cast<std::int16_t>(loaded);
}

void end_sounds() {
    if (sb_jest && !dptr.is_null()) pc::farfree(dptr);
    dptr = {};
}

void init_dzwiek() {
    if (NrSound < 0 || NrSound >= NSounds || sbptr.is_null()) return;
    pc::movsb(sbptr, dptr + dbegin[NrSound], dlength[NrSound]);
}

void play_dzwiek() {
    while (is_playing()) pc::idle();
    if (NrSound < 0 || NrSound >= NSounds) return;
    dtext_playing(dlength[NrSound], kSampleRate);
}

void psound(unsigned frequency) {
    if (sb_jest) {
        play_dzwiek();
    } else {
        pc::sound(frequency);
    }
}

void xsound(unsigned frequency) {
    if (sb_jest == 0) pc::sound(frequency);
}

void xnosound() {
    if (sb_jest == 0) pc::nosound();
}

}  // namespace hurdles

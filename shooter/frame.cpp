/*
 * Takes the program from start-up to exit: dos_main derives data_dir from the program path, reads
 * the sound choice, loads the data files, then repeats dialogue, game and congratulations until
 * the dialogue ends the program. data_dir has to be set first, because read_config and load_file
 * both put it before the names they open. A loader that meets a bad file adds an entry to a shared
 * DataProblems, which dos_main hands to stop_if_any after the loaders have run. The sound flags
 * later pick the timer mode for each game.
 */
#include "shooter/frame.h"

#include <cstring>
#include <string>
#include <utility>

#include "common/data_files.h"
#include "common/rgb.h"
#include "common/text.h"
#include "common/zegar.h"
#include "platform/pc.h"
#include "shooter/options_dialog.h"
#include "shooter/play.h"
#include "shooter/playfield.h"
#include "shooter/screens.h"
#include "shooter/sound_engine.h"

namespace shooter {

char data_dir[256] = {};
std::uint16_t snd_blaster = 0;
std::uint16_t snd_lpt = 0;
std::uint16_t snd_speaker = 0;
std::uint16_t snd_none = 0;
std::uint16_t lpt_port = 0;

pc::FarPtr font_18{};
pc::FarPtr mapy{};

namespace {

// BIOS data area: the I/O addresses of the parallel ports.
constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kLpt1Address = 0x0008;
constexpr std::uint16_t kLpt2Address = 0x000A;

// Offsets of the eleven bitmaps in "mapy.bin" and their sizes (bytes x rows).
struct BitmapSlot {
    std::uint16_t offset, width, height;
};
// Each bitmap is two 16-bit words, width and height, followed by 4 x width x height bytes, and the
// next one begins right behind it. The first takes 4 + 4 x 2 x 36 = 292 bytes, which is the second
// offset; the last ends at 7300 + 4 + 4 x 3 x 15 = 7484, the value of kMapyBytes.
constexpr BitmapSlot kBitmapSlots[kBitmapCount] = {
    {0, 2, 36},    {292, 6, 48},  {1448, 6, 48}, {2604, 6, 48}, {3760, 8, 18}, {4340, 6, 50},
    {5544, 6, 50}, {6748, 3, 15}, {6932, 3, 15}, {7116, 3, 15}, {7300, 3, 15}};

std::string where() {
    if (data_dir[0] == '\0') return "the current directory";
    std::string quoted(1, '"');
    quoted += data_dir;
    quoted += '"';
    return quoted;
}

// What is wrong with a file that load_file did not load, in the words of every loader.
std::string failure_text(LoadFailure why) {
    switch (why) {
        case LoadFailure::kPathTooLong:
            return "not opened: its path would be longer than 127 characters";
        case LoadFailure::kMissing:
            return pc::why_not_opened(pc::DosError::kFileNotFound);
        case LoadFailure::kUnreadable:
            return pc::why_not_opened(pc::DosError::kAccessDenied);
        case LoadFailure::kTooLong:
            return "too large: the loader takes at most 65 000 bytes";
        case LoadFailure::kTooLargeForDos:
            return pc::why_not_opened(pc::DosError::kFileTooLarge);
        case LoadFailure::kNoMemory:
            return "not loaded: no memory is left for it";
        case LoadFailure::kShortRead:
            return pc::kNotReadToItsEnd;
        case LoadFailure::kNone:
            break;
    }
    return "not loaded";
}

// The timer service is in one of its modes (przywroc_zegar must come before the next).
bool timer_mode_installed = false;

// dos_main calls this twice per game, first for measuring and then for playing. The second call
// finds the flag set and restores the timer before it installs the new mode; the first finds it
// clear, since each round ends with a restore.
void switch_timer_mode(int mode) {
    if (timer_mode_installed) przywroc_zegar();
    inicjuj_zegar_tryb(mode);
    timer_mode_installed = true;
}

// The files read from data_dir that the program cannot do without, and what each holds
// (the large font: common/text.h).
constexpr const char* kMapyFile = "mapy.bin";
constexpr const char* kMapyWhat = "the eleven sprite bitmaps";
constexpr const char* kPaletteFile = "paleta.rgb";
constexpr const char* kPaletteWhat = "the palette (64 entries of red, green, blue)";

void load_second_font(pc::DataProblems& problems) {
    std::uint16_t length = 0;
    LoadFailure why = LoadFailure::kNone;
    font_2k_copy = load_file(kFont2kFile, &length, &why);
    font_2k_copy_size = length;
    if (font_2k_copy.is_null()) {
        problems.add(kFont2kFile, kFont2kWhat, failure_text(why), where());
        return;
    }
    const std::string wrong = font_2k_problem(pc::far_bytes(font_2k_copy, length).data(), length);
    if (!wrong.empty()) problems.add(kFont2kFile, kFont2kWhat, wrong, where());
}

// The program path up to and including its last separator, however long.
std::string directory_of(const char* program_path) {
    const std::string path = program_path;
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// data_dir could not hold the program's directory: every file needed from there is named
// with the directory it is in.
void directory_too_long(const char* program_path, pc::DataProblems& problems) {
    // data_dir is empty by now, so load_file would search the current directory; the files are
    // therefore reported without trying to open them.
    const std::string dir = directory_of(program_path);
    const std::string why = "not opened: the program's directory is " + std::to_string(dir.size()) +
                            " characters long, longer than the 255 characters the program keeps";
    const std::string at = "\"" + dir + "\"";
    for (const auto& [file, what] :
         {std::pair{kFont2kFile, kFont2kWhat}, std::pair{kMapyFile, kMapyWhat},
          std::pair{kPaletteFile, kPaletteWhat}})
        problems.add(file, what, why, at);
}

}  // namespace

bool set_data_dir(const char* program_path) {
    const std::size_t length = directory_of(program_path).size();
    // Strictly less leaves a byte for the NUL: 255 characters fit, while 256 do not and nothing is
    // kept. The directory is a prefix of program_path, so copying from its start is enough.
    const bool fits = length < sizeof data_dir;
    const std::size_t kept = fits ? length : 0;
    std::memcpy(data_dir, program_path, kept);
    data_dir[kept] = '\0';
    return fits;
}

void read_config() {
    snd_blaster = snd_lpt = snd_speaker = snd_none = 0;
    const std::string path = std::string(data_dir) + "konfig.rj";
    const int handle = pc::dos_open(path);
    if (handle < 0) {
        snd_blaster = 1;
    } else {
        // Only the second byte selects the device; the first is read to move past it. A file of
        // fewer than two bytes gives 0 below and so ends in the default, Sound Blaster, as a
        // missing file does.
        std::uint8_t unused = 0;
        std::uint8_t device = 0;
        pc::dos_read(handle, {&unused, 1});
        const bool has_device = pc::dos_read(handle, {&device, 1}) == 1;
        switch (has_device ? device : 0) {
            case 'g':
                snd_speaker = 1;
                break;
            case 'b':
                snd_blaster = 1;
                break;
            case '1':
                snd_lpt = 1;
                lpt_port = pc::peek(kBiosData, kLpt1Address);
                break;
            case '2':
                snd_lpt = 1;
                lpt_port = pc::peek(kBiosData, kLpt2Address);
                break;
            case 'c':
                snd_none = 1;
                break;
            default:
                snd_blaster = 1;
                break;
        }
        pc::dos_close(handle);
    }
    ustaw_port_dac(lpt_port);
}

pc::FarPtr load_file(const char* name, std::uint16_t* length, LoadFailure* why) {
    auto fail = [why](LoadFailure reason) {
        if (why) *why = reason;
        return pc::FarPtr{};
    };
    if (length) *length = 0;
    const std::size_t dir_length = std::strlen(data_dir);
    const std::size_t name_length = std::strlen(name);
    // A path of exactly 127 characters still fits, as the buffer has a 128th byte for the NUL that
    // the second memcpy brings along.
    if (dir_length + name_length > kMaxPath) return fail(LoadFailure::kPathTooLong);
    char path[kMaxPath + 1];
    std::memcpy(path, data_dir, dir_length);
    std::memcpy(path + dir_length, name, name_length + 1);

    const int handle = pc::dos_open(path);
    if (handle < 0) {
        switch (pc::dos_error()) {
            case pc::DosError::kAccessDenied:
                return fail(LoadFailure::kUnreadable);
            case pc::DosError::kFileTooLarge:  // far beyond 65 000 bytes
                return fail(LoadFailure::kTooLargeForDos);
            default:
                return fail(LoadFailure::kMissing);
        }
    }
    const std::int32_t size = pc::dos_length(handle);
    // Both casts below rely on this check: a size from 0 to 65 000 survives the conversion to 16
    // bits unchanged.
    if (size < 0 || size > kMaxFile) {
        pc::dos_close(handle);
        return fail(LoadFailure::kTooLong);
    }
    const pc::FarPtr buffer = pc::farmalloc(static_cast<std::uint32_t>(size));
    if (buffer.is_null()) {
        pc::dos_close(handle);
        return fail(LoadFailure::kNoMemory);
    }
    const int read = pc::dos_read_far(handle, buffer, static_cast<std::uint16_t>(size));
    // Once the file is open, each failure has to close the handle, and this one also has to free
    // the buffer; on success the buffer passes to the caller.
    if (read != size) {
        pc::farfree(buffer);
        pc::dos_close(handle);
        return fail(LoadFailure::kShortRead);
    }
    pc::dos_close(handle);
    if (length) *length = static_cast<std::uint16_t>(size);
    if (why) *why = LoadFailure::kNone;
    return buffer;
}

void load_maps(pc::DataProblems& problems) {
    std::uint16_t length = 0;
    LoadFailure why = LoadFailure::kNone;
    mapy = load_file(kMapyFile, &length, &why);
    // Cleared first and filled only after all eleven headers have passed, so the pointers end up
    // either all null or all set.
    for (pc::FarPtr& b : bitmaps) b = {};
    if (mapy.is_null()) {
        problems.add(kMapyFile, kMapyWhat, failure_text(why), where());
        return;
    }
    // Has to come before the header checks, which read words at offsets up to 7302.
    if (length < kMapyBytes) {
        problems.add(kMapyFile, kMapyWhat, pc::too_short(kMapyBytes, length), where());
        return;
    }
    for (int i = 0; i < kBitmapCount; ++i) {
        const BitmapSlot& slot = kBitmapSlots[i];
        const pc::FarPtr b = mapy + slot.offset;
        if (pc::peek(b) != slot.width || pc::peek(b + 2) != slot.height) {
            problems.add(kMapyFile, kMapyWhat,
                         "bitmap " + std::to_string(i) + " at offset " +
                             std::to_string(slot.offset) + " should be " +
                             std::to_string(slot.width) + " bytes x " +
                             std::to_string(slot.height) + " rows",
                         where());
            return;
        }
    }
    for (int i = 0; i < kBitmapCount; ++i) bitmaps[i] = mapy + kBitmapSlots[i].offset;
}

void load_palette(pc::DataProblems& problems) {
    std::uint16_t length = 0;
    LoadFailure why = LoadFailure::kNone;
    paleta = load_file(kPaletteFile, &length, &why);
    if (paleta.is_null()) {
        problems.add(kPaletteFile, kPaletteWhat, failure_text(why), where());
    } else if (length < kPaletteBytes) {
        problems.add(kPaletteFile, kPaletteWhat, pc::too_short(kPaletteBytes, length), where());
        // A short palette is dropped, so paleta is left non-null only with at least 192 bytes; a
        // longer file is accepted.
        paleta = {};
    }
}

int dos_main(int argc, char** argv) {
    pc::srand(static_cast<unsigned>(pc::time()));
    const char* program_path = argc > 0 && argv[0] ? argv[0] : "";
    set_program_dir(program_path);  // where the title screen's files are looked for next
    if (!set_data_dir(program_path)) {
        pc::DataProblems problems;
        directory_too_long(program_path, problems);
        load_title_files(problems);
        stop_if_any(problems);
    }
    read_config();

    pc::DataProblems problems;
    load_second_font(problems);
    font_18 = load_file("font18.1kf");
    load_maps(problems);
    load_palette(problems);
    if (!problems.empty()) {
        // Name the title screen's files too, so that one message lists everything.
        load_title_files(problems);
        stop_if_any(problems);
    }

    load_samples();
    title_screen();

    for (;;) {
        // Leaving here needs no timer restore: the dialogue runs before a mode is installed, and
        // the previous round has already put the timer back.
        if (options_dialog() == 1) break;
        draw_playfield();
        switch_timer_mode(0);
        measure_frame();
        // The speaker gets mode 1 and the parallel-port converter mode 2; Sound Blaster and no
        // sound use mode 0, which is installed afresh after measuring.
        switch_timer_mode(snd_speaker ? 1 : snd_lpt ? 2 : 0);
        if (play_game() == 1) congratulations();
        // These two devices have timer modes of their own, so the mode has to stay until the
        // running sample has ended and the flag reads 0.
        if (snd_speaker || snd_lpt)
            while (*probka_aktywna != 0) pc::idle();
        przywroc_zegar();
        // przywroc_zegar was called directly, so the flag must follow, or the next
        // switch_timer_mode would restore a second time.
        timer_mode_installed = false;
    }

    sound_shutdown();
    pc::bios_set_mode(0x03);
    return 0;
}

}  // namespace shooter

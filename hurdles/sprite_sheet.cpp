// The hidden page, built once: sky-coloured cells, the picture files painted into them layer
// by layer, the four phases of the track stripe and the two score windows.
#include <span>
#include <string>

#include "common/data_files.h"
#include "common/draw.h"
#include "common/write_modes.h"
#include "hurdles/screen.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace hurdles {

std::uint8_t rvbuffer[80] = {};

namespace {

constexpr int kBytesPerRow = 80;
constexpr std::uint8_t kSky = 11;
constexpr std::uint8_t kTrack = 6;
constexpr std::uint8_t kGlass = 9;
constexpr std::uint8_t kLight = 14;
constexpr std::uint8_t kFrame = 4;
constexpr int kMirrorEnd = 31;  // the mirror of hidden column i is column 31 - i

std::uint16_t hidden_offset(int row, int column) {
    return static_cast<std::uint16_t>(row * kBytesPerRow + column);
}

// Opens `f` when it is there and holds all of its bands; otherwise adds the problem and
// returns -1.
int open_picture(const PictureFile& f, pc::DataProblems& problems) {
    const int handle = open_data_file(f.name);
    if (handle < 0) {
        problems.add(f.name, kPictureWhat, pc::why_not_opened(pc::dos_error()), data_file_places());
        return -1;
    }
    const std::int32_t length = pc::dos_length(handle);
    if (length < picture_file_size(f)) {
        problems.add(f.name, kPictureWhat, pc::too_short(picture_file_size(f), length),
                     data_file_places());
        pc::dos_close(handle);
        return -1;
    }
    return handle;
}

// Reads one stored row into rvbuffer and inverts the bytes used, so that the band's pixels
// are the 1 bits of the mask that write mode 3 paints.
bool read_row(const PictureFile& f, int handle) {
    const std::span<std::uint8_t> row(rvbuffer, static_cast<std::size_t>(f.stride));
    if (pc::dos_read(handle, row) != f.stride) return false;
    for (int i = 0; i < f.used; ++i) rvbuffer[i] = static_cast<std::uint8_t>(~rvbuffer[i]);
    if (f.mirrored)
        for (int i = 0; i < f.used; ++i) rvbuffer[kMirrorEnd - i] = backbyte[rvbuffer[i]];
    return true;
}

// Paints every band the file lists, from band 3 down, over the layers before it.
void load_picture(const PictureFile& f, pc::DataProblems& problems) {
    const int handle = open_picture(f, problems);
    if (handle < 0) return;
    const int count = f.mirrored ? kMirrorEnd + 1 - f.column : f.used;
    for (int band = 3; band >= 0; --band) {
        if (f.colour[band] < 0) continue;
        tryb3(static_cast<std::uint8_t>(f.colour[band]));
        pc::dos_seek(handle, kPictureHeader + band * kBandRows * f.stride, 0);
        for (int k = 0; k < kBandRows; ++k) {
            if (!read_row(f, handle)) {
                problems.add(f.name, kPictureWhat, pc::kNotReadToItsEnd, data_file_places());
                pc::dos_close(handle);
                return;
            }
            virtual_screen_copy(kBandRows - 1 - k, count, f.column);
        }
    }
    pc::dos_close(handle);
}

}  // namespace

void virtual_screen_copy(int row, int count, int column) {
    for (int i = 0; i < count; ++i) {
        const std::uint16_t off = hidden_offset(row, column + i);
        pc::peekb(shscreen, off);  // loads the latches with the layers painted so far
        pc::pokeb(shscreen, off, rvbuffer[i]);
    }
}

void skoczek_virtual(pc::DataProblems& problems) {
    load_picture(kSkoczek, problems);
    load_picture(kSkoczekG, problems);
}

void skoczanf_virtual(pc::DataProblems& problems) {
    load_picture(kSkoczanf, problems);
}

void plotek_virtual(pc::DataProblems& problems) {
    load_picture(kPlotek, problems);
}

void tor_virtual(int row, std::uint8_t pattern) {
    for (int r = row; r <= row + 1; ++r)
        for (int column = 6; column <= 73; ++column) {
            const std::uint16_t off = hidden_offset(r, column);
            pc::peekb(shscreen, off);
            pc::pokeb(shscreen, off, pattern);
        }
}

void okno_virtual() {
    tryb3(kGlass);
    for (int y = 520; y <= 543; ++y) line_hor(0, 47, y);

    tryb3(kLight);  // the lamp of the lit window
    constexpr struct {
        int x0, x1, rows[4];
    } kDisc[] = {
        {32, 39, {524, 539, -1, -1}},
        {30, 41, {525, 538, -1, -1}},
        {29, 42, {526, 527, 536, 537}},
    };
    for (const auto& d : kDisc)
        for (int y : d.rows)
            if (y >= 0) line_hor(d.x0, d.x1, y);
    for (int y = 528; y <= 535; ++y) line_hor(28, 43, y);

    tryb3(kFrame);
    for (int y : {520, 521, 531, 532, 542, 543}) line_hor(0, 47, y);
    for (int x : {0, 1, 11, 12, 22, 23, 24, 25, 35, 36, 46, 47}) line_ver(x, 520, 543);
    line_hor(12, 23, 524);
    line_hor(36, 47, 524);
}

void screen_virtual() {
    pas(0, 300, kSky, shscreen);
    pc::DataProblems problems;
    skoczek_virtual(problems);
    skoczanf_virtual(problems);
    plotek_virtual(problems);
    stop_if_any(problems);

    tryb3(kTrack);
    tor_virtual(32, 0x81);
    tor_virtual(34, 0x60);
    tor_virtual(36, 0x18);
    tor_virtual(38, 0x06);

    okno_virtual();
}

}  // namespace hurdles

// DOS files, directory search and the run-time library services.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "platform/bios.h"
#include "platform/pc.h"
#include "support/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineTest;

// Puts host files into the fixture's directory and reaches them through the DOS calls, checking
// handles, byte counts, positions, the error code and the log. A failed open, read or seek answers
// -1, and after an open dos_error tells the reason. The later tests cover wildcard matching and
// the run-time library: delays and time on the virtual clock, random numbers, the speaker, the far
// heap and the BIOS data area.
class DosFiles : public MachineTest {};

TEST_F(DosFiles, NamesAreCaseInsensitiveAndReadsStopAtTheEnd) {
    write_file("Data.BIN", {1, 2, 3, 4, 5});
    const int h = dos_open("DATA.bin");
    // DOS keeps handles 0 to 4 for its standard devices, so the first file gets 5 or more.
    ASSERT_GE(h, 5);
    EXPECT_EQ(dos_length(h), 5);
    std::uint8_t buf[8] = {};
    EXPECT_EQ(dos_read(h, std::span(buf, 3)), 3);
    EXPECT_EQ(buf[2], 3);
    // Two of the five bytes are left: a read across the end returns the short count, and the next
    // one returns 0.
    EXPECT_EQ(dos_read(h, std::span(buf, 8)), 2);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(dos_read(h, std::span(buf, 8)), 0);
    EXPECT_EQ(dos_seek(h, 1, 0), 1);
    EXPECT_EQ(dos_read(h, std::span(buf, 1)), 1);
    EXPECT_EQ(buf[0], 2);
    // Origin 2 counts from the end, so -1 in a file of 5 bytes gives position 4.
    EXPECT_EQ(dos_seek(h, -1, 2), 4);
    EXPECT_EQ(dos_close(h), 0);
    // A closed handle gives -1, which differs from the 0 at the end of a file.
    EXPECT_EQ(dos_read(h, std::span(buf, 1)), -1);
    EXPECT_NE(m().log().captured().find("file open DATA.bin ok"), std::string::npos);
}

TEST_F(DosFiles, MissingFileIsLoggedAndFails) {
    EXPECT_EQ(dos_open("NOPE.DAT"), -1);
    EXPECT_NE(m().log().captured().find("file open NOPE.DAT missing"), std::string::npos);
}

// What is there but cannot be read is not "missing": the open fails with access denied,
// as DOS answers for a directory's name. The pipe must not block the open.
TEST_F(DosFiles, WhatCannotBeReadIsAccessDeniedAndWhatIsNotThereIsNotFound) {
    std::filesystem::create_directories(dir() / "Folder.BIN");
    ASSERT_EQ(::mkfifo((dir() / "pipe.dat").c_str(), 0644), 0);
    write_file("locked.dat", {1, 2, 3});
    std::filesystem::permissions(dir() / "locked.dat", std::filesystem::perms::none);
    const bool root = ::geteuid() == 0;  // root reads a file without permissions
    if (root)
        std::cout << "[   NOTE   ] running as root: a file without read permission opens; the "
                     "directory and the pipe show access denied\n";

    struct Case {
        const char* name;
        DosError error;
        const char* log_word;
    };
    const Case cases[] = {
        {"folder.bin", DosError::kAccessDenied, "unreadable"},
        {"PIPE.DAT", DosError::kAccessDenied, "unreadable"},
        {"nope.dat", DosError::kFileNotFound, "missing"},
        {"NoDir\\x.dat", DosError::kFileNotFound, "missing"},
        {"locked.dat", DosError::kAccessDenied, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (root && std::string(c.name) == "locked.dat") continue;
        EXPECT_EQ(dos_open(c.name), -1);
        EXPECT_EQ(dos_error(), c.error);
        // The log grows from case to case, so the searched text includes the file name.
        EXPECT_NE(m().log().captured().find(std::string("file open ") + c.name + " " + c.log_word),
                  std::string::npos)
            << m().log().captured();
    }
}

// DOS file positions are signed 32-bit numbers: a file of 2 GiB or more cannot be read
// through them and is refused as too large, never seen with a wrapped-around length.
TEST_F(DosFiles, FilesOf2GiBOrMoreAreRefusedAsTooLarge) {
    constexpr std::uintmax_t kLargest = 0x7FFFFFFF;
    struct Case {
        const char* name;
        std::uintmax_t size;
    };
    // As signed 32-bit lengths, the first two sizes would turn negative and 4 GiB would become 0.
    // The last would look like a plausible small file, so the check has to use the full host size.
    const Case refused[] = {
        {"two.gib", kLargest + 1},
        {"three.gib", 3ull << 30},
        {"four.gib", 4ull << 30},
        {"font24.2kf", (4ull << 30) + 15450},  // wraps to 15 450 in 32 bits
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        write_file(c.name, {1});
        std::filesystem::resize_file(dir() / c.name, c.size);  // sparse: takes no disk space
        EXPECT_EQ(dos_open(c.name), -1);
        EXPECT_EQ(dos_error(), DosError::kFileTooLarge);
        EXPECT_NE(m().log().captured().find(std::string("file open ") + c.name + " too large"),
                  std::string::npos);
        std::filesystem::remove(dir() / c.name);
    }

    // The largest file DOS can address opens, with its true length and end.
    write_file("largest.bin", {7});
    // Growing the file leaves the 7 at the start and makes the rest read as zeros, which the reads
    // below rely on.
    std::filesystem::resize_file(dir() / "largest.bin", kLargest);
    const int h = dos_open("largest.bin");
    ASSERT_GE(h, 5);
    EXPECT_EQ(dos_length(h), 0x7FFFFFFF);
    EXPECT_EQ(dos_seek(h, 0, 2), 0x7FFFFFFF);
    // Filled with 9 so that the zero expected from the file's tail can only come from a read.
    std::uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_EQ(dos_read(h, buf), 0);
    EXPECT_EQ(dos_seek(h, -2, 2), 0x7FFFFFFD);
    EXPECT_EQ(dos_read(h, buf), 2);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(dos_seek(h, 1, 2), -1);  // a position past 2 GiB - 1 does not exist
    // The position is at the end after the last read. Adding 0x7FFFFFFF gives 0xFFFFFFFE, which
    // would be -2 in signed 32 bits.
    EXPECT_EQ(dos_seek(h, 0x7FFFFFFF, 1), -1);
    EXPECT_EQ(dos_seek(h, 0, 1), 0x7FFFFFFF);  // the failed seeks left the position alone
    EXPECT_EQ(dos_seek(h, 0, 0), 0);
    EXPECT_EQ(dos_read(h, buf), 4);
    EXPECT_EQ(buf[0], 7);
    dos_close(h);
}

TEST_F(DosFiles, FindFirstLeavesOutFilesDosCannotOpen) {
    write_file("small.wav", {1, 2, 3});
    write_file("huge.wav", {1});
    // Cut to 32 bits this size would be 100. The name also sorts before SMALL.WAV, so findfirst
    // has to skip it to give the expected first match.
    std::filesystem::resize_file(dir() / "huge.wav", (4ull << 30) + 100);
    FindRecord r;
    ASSERT_EQ(findfirst("*.WAV", r), 0);
    EXPECT_STREQ(r.name, "SMALL.WAV");
    EXPECT_EQ(r.size, 3u);
    EXPECT_EQ(findnext(r), -1);
}

TEST_F(DosFiles, PathsWithEitherSeparatorAndAbsolutePaths) {
    std::filesystem::create_directories(dir() / "Sub");
    write_file("Sub/x.txt", {9});
    EXPECT_GE(dos_open("sub\\X.TXT"), 0);
    EXPECT_GE(dos_open("SUB/x.txt"), 0);
    // The directory on disk is "Sub" and the file "x.txt", so case is ignored in absolute host
    // paths too.
    EXPECT_GE(dos_open((dir() / "sub" / "X.TXT").string()), 0);
}

TEST_F(DosFiles, ReadFarFillsEmulatedMemoryWithoutCrossingTheSegment) {
    write_file("a.bin", std::vector<std::uint8_t>(100, 0x5A));
    const int h = dos_open("a.bin");
    // Offsets 0xFFF0 to 0xFFFF leave room for 16 bytes.
    const FarPtr p{0x2000, 0xFFF0};
    EXPECT_EQ(dos_read_far(h, p, 100), 16);  // only up to the end of the segment
    EXPECT_EQ(peekb(0x2000, 0xFFFF), 0x5A);
    // 0x2000 * 16 + 0x10000 = 0x30000 is the first byte after the segment and must stay untouched.
    EXPECT_EQ(m().memory().read8(0x30000), 0);
}

TEST_F(DosFiles, FindFirstListsMatchingEightThreeNamesInOrder) {
    write_file("b.wav", {1});
    write_file("A.WAV", {1, 2});
    write_file("c.txt", {1});
    write_file("toolongname.wav", {1});
    FindRecord r;
    // Names come back in upper case and sorted, although b.wav was written first. The base name
    // "toolongname" has 11 characters, more than the 8 allowed, so that file is not listed.
    ASSERT_EQ(findfirst("*.WAV", r), 0);
    EXPECT_STREQ(r.name, "A.WAV");
    EXPECT_EQ(r.size, 2u);
    ASSERT_EQ(findnext(r), 0);
    EXPECT_STREQ(r.name, "B.WAV");
    EXPECT_EQ(findnext(r), -1);
    EXPECT_EQ(findfirst("*.MID", r), -1);
}

TEST(DosNames, WildcardsMatchLikeDos) {
    EXPECT_TRUE(dos_name_matches("*.WAV", "jump1.wav"));
    EXPECT_FALSE(dos_name_matches("*.WAV", "jump1.wave"));
    EXPECT_TRUE(dos_name_matches("J?MP*.*", "JUMP12.X"));
    // The name has no dot, so it does not match a pattern that asks for an extension.
    EXPECT_FALSE(dos_name_matches("*.WAV", "WAV"));
}

class Runtime : public MachineTest {};

TEST_F(Runtime, DelayLetsVirtualMillisecondsPass) {
    const Time t = m().now();
    delay(250);
    EXPECT_EQ(m().now() - t, 250 * kMillisecond);
}

TEST_F(Runtime, RandIsTheClassicGeneratorAndSrandRestartsIt) {
    srand(1);
    const int a = rand();
    const int b = rand();
    // seed = seed * 22695477 + 1; value = bits 16-30
    std::uint32_t s = 1;
    // Unsigned arithmetic wraps modulo 2^32, as the generator needs. From seed 1 the state becomes
    // 22695478, and bits 16-30 of it give 346.
    s = s * 22695477u + 1u;
    EXPECT_EQ(a, static_cast<int>((s >> 16) & 0x7FFF));
    s = s * 22695477u + 1u;
    EXPECT_EQ(b, static_cast<int>((s >> 16) & 0x7FFF));
    srand(1);
    EXPECT_EQ(rand(), a);
    for (int i = 0; i < 1000; ++i) {
        const int v = rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST_F(Runtime, TimeCountsFromTheConfiguredTimeOfDay) {
    EXPECT_EQ(time(), 1'000'000'000);
    delay(2500);
    // Only whole seconds count: 2.5 s later the time is 2 higher.
    EXPECT_EQ(time(), 1'000'000'002);
}

TEST_F(Runtime, SoundProgramsChannelTwoAndTheSpeakerBits) {
    sound(440);
    EXPECT_EQ(inportb(0x61) & 0x03, 0x03);
    const std::string& log = m().log().captured();
    // The timer clock of 1193182 Hz divided by 440 is 2711.8, cut to 2711.
    EXPECT_NE(log.find("pit2 divisor 2711"), std::string::npos);
    nosound();
    EXPECT_EQ(inportb(0x61) & 0x03, 0x00);
}

TEST_F(Runtime, FarHeapGivesParagraphAlignedBlocksAndReusesFreedOnes) {
    const FarPtr a = farmalloc(526);
    const FarPtr b = farmalloc(526);
    EXPECT_EQ(a.off, 0);
    EXPECT_EQ(b.seg - a.seg, 33);  // 526 bytes take 33 paragraphs
    farfree(a);
    // 100 bytes need 7 paragraphs and fit into the 33 just freed, so the block starts at the same
    // segment.
    const FarPtr c = farmalloc(100);
    EXPECT_EQ(c.seg, a.seg);
    // More than the 655360 bytes of conventional memory, so the request fails with a null pointer.
    EXPECT_TRUE(farmalloc(700'000).is_null());
}

TEST_F(Runtime, BiosDataAreaAtPowerOn) {
    // Offsets 0x08 and 0x0A hold the port addresses of the first two printer ports, 0 for one that
    // is not there.
    EXPECT_EQ(peek(0x40, 0x08), 0x378);
    EXPECT_EQ(peek(0x40, 0x0A), 0);
    // Head and tail of the keyboard buffer are equal, so it starts empty.
    EXPECT_EQ(peek(0x40, 0x1A), peek(0x40, 0x1C));
    boot([](MachineConfig& c) { c.lpt2 = 0x278; });
    EXPECT_EQ(peek(0x40, 0x0A), 0x278);
    // 1 000 000 000 s since 1970 is 01:46:40 in the day: 6400 s of 18.2 ticks.
    EXPECT_EQ(m().memory().read32(0x46C), 6400ull * 1193182ull / 65536ull);
}

}  // namespace
}  // namespace pc

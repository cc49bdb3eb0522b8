// DOS files, directory search and the run-time library services.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/pc.h"
#include "support/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineTest;

class DosFiles : public MachineTest {};

TEST_F(DosFiles, NamesAreCaseInsensitiveAndReadsStopAtTheEnd) {
    write_file("Data.BIN", {1, 2, 3, 4, 5});
    const int h = dos_open("DATA.bin");
    ASSERT_GE(h, 5);
    EXPECT_EQ(dos_length(h), 5);
    std::uint8_t buf[8] = {};
    EXPECT_EQ(dos_read(h, std::span(buf, 3)), 3);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(dos_read(h, std::span(buf, 8)), 2);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(dos_read(h, std::span(buf, 8)), 0);
    EXPECT_EQ(dos_seek(h, 1, 0), 1);
    EXPECT_EQ(dos_read(h, std::span(buf, 1)), 1);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(dos_seek(h, -1, 2), 4);
    EXPECT_EQ(dos_close(h), 0);
    EXPECT_EQ(dos_read(h, std::span(buf, 1)), -1);
    EXPECT_NE(m().log().captured().find("file open DATA.bin ok"), std::string::npos);
}

TEST_F(DosFiles, MissingFileIsLoggedAndFails) {
    EXPECT_EQ(dos_open("NOPE.DAT"), -1);
    EXPECT_NE(m().log().captured().find("file open NOPE.DAT missing"), std::string::npos);
}

TEST_F(DosFiles, PathsWithEitherSeparatorAndAbsolutePaths) {
    std::filesystem::create_directories(dir() / "Sub");
    write_file("Sub/x.txt", {9});
    EXPECT_GE(dos_open("sub\\X.TXT"), 0);
    EXPECT_GE(dos_open("SUB/x.txt"), 0);
    EXPECT_GE(dos_open((dir() / "sub" / "X.TXT").string()), 0);
}

TEST_F(DosFiles, ReadFarFillsEmulatedMemoryWithoutCrossingTheSegment) {
    write_file("a.bin", std::vector<std::uint8_t>(100, 0x5A));
    const int h = dos_open("a.bin");
    const FarPtr p{0x2000, 0xFFF0};
    EXPECT_EQ(dos_read_far(h, p, 100), 16);  // only up to the end of the segment
    EXPECT_EQ(peekb(0x2000, 0xFFFF), 0x5A);
    EXPECT_EQ(m().memory().read8(0x30000), 0);
}

TEST_F(DosFiles, FindFirstListsMatchingEightThreeNamesInOrder) {
    write_file("b.wav", {1});
    write_file("A.WAV", {1, 2});
    write_file("c.txt", {1});
    write_file("toolongname.wav", {1});
    FindRecord r;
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
    EXPECT_EQ(time(), 1'000'000'002);
}

TEST_F(Runtime, SoundProgramsChannelTwoAndTheSpeakerBits) {
    sound(440);
    EXPECT_EQ(inportb(0x61) & 0x03, 0x03);
    const std::string& log = m().log().captured();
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
    const FarPtr c = farmalloc(100);
    EXPECT_EQ(c.seg, a.seg);
    EXPECT_TRUE(farmalloc(700'000).is_null());
}

TEST_F(Runtime, BiosDataAreaAtPowerOn) {
    EXPECT_EQ(peek(0x40, 0x08), 0x378);
    EXPECT_EQ(peek(0x40, 0x0A), 0);
    EXPECT_EQ(peek(0x40, 0x1A), peek(0x40, 0x1C));
    boot([](MachineConfig& c) { c.lpt2 = 0x278; });
    EXPECT_EQ(peek(0x40, 0x0A), 0x278);
    // 1 000 000 000 s since 1970 is 01:46:40 in the day: 6400 s of 18.2 ticks.
    EXPECT_EQ(m().memory().read32(0x46C), 6400ull * 1193182ull / 65536ull);
}

}  // namespace
}  // namespace pc

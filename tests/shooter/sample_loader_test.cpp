/*
 * Checks what load_sample builds in far memory from a file, which depends on the device flag set
 * beforehand. Sound Blaster and no sound get a linked chain of blocks with up to 512 bytes each,
 * ready for DMA; the speaker and the parallel port get one buffer with a length. Each test writes
 * a file, loads it and compares the memory with the file's bytes. Missing and empty files must
 * give null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "shooter/sample_block.h"
#include "support/shooter_fixture.h"

namespace shooter {
namespace {

namespace sb = sample_block;
using testing::ramp;

class SampleLoaderTest : public testing::ShooterTest {
  protected:
    // The blocks of a chain, first to last.
    static std::vector<pc::FarPtr> chain(pc::FarPtr first) {
        std::vector<pc::FarPtr> blocks;
        // The cap ends the walk if the links form a loop; the longest chain expected here has 10
        // blocks.
        for (pc::FarPtr b = first; !b.is_null() && blocks.size() < 200; b = sb::next(b))
            blocks.push_back(b);
        return blocks;
    }
    // Checks every field of every block against the file's bytes.
    static void expect_chain(pc::FarPtr first, const std::vector<std::uint8_t>& bytes) {
        const std::vector<pc::FarPtr> blocks = chain(first);
        // Rounds up: 512 bytes need one block, 513 need two.
        ASSERT_EQ(blocks.size(), (bytes.size() + 511) / 512);
        std::size_t at = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE("block " + std::to_string(i));
            const pc::FarPtr b = blocks[i];
            // Only the last block may be short: a file of 1000 bytes gives 512 and 488.
            const std::size_t n = std::min<std::size_t>(512, bytes.size() - at);
            EXPECT_EQ(pc::peekb(b + sb::kFirst), i == 0 ? 1 : 0);
            EXPECT_EQ(pc::peek(b + sb::kLength), n);
            // Each block stores its data address split for the DMA controller: the bits above 16
            // as the page, the low 16 as the offset.
            const std::uint32_t data = (b + sb::kData).linear();
            EXPECT_EQ(pc::peekb(b + sb::kPage), data >> 16);
            EXPECT_EQ(pc::peek(b + sb::kOffset), data & 0xFFFF);
            // The DMA controller cannot cross a 64 KiB page within a transfer.
            EXPECT_EQ(data >> 16, (data + 511) >> 16);
            for (std::size_t k = 0; k < n; ++k) {
                ASSERT_EQ(pc::peekb(b + (sb::kData + static_cast<int>(k))), bytes[at + k]) << k;
            }
            at += n;
        }
        if (!blocks.empty()) {
            EXPECT_TRUE(sb::next(blocks.back()).is_null());
        }
    }
};

TEST_F(SampleLoaderTest, BlockChainCutsTheFileIntoBlocksOf512) {
    snd_blaster = 1;
    // Sizes just below, at and above a block's length catch a missing last block or an extra empty
    // one.
    for (std::size_t size : {1u, 2u, 511u, 512u, 513u, 1000u, 1536u, 5000u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto bytes = ramp(size, 7);
        write_file("t.sam", bytes);
        const pc::FarPtr s = load_sample("t.sam");
        ASSERT_FALSE(s.is_null());
        expect_chain(s, bytes);
    }
}

TEST_F(SampleLoaderTest, NoSoundUsesTheBlockChainToo) {
    snd_none = 1;
    const auto bytes = ramp(1000);
    write_file("t.sam", bytes);
    expect_chain(load_sample("t.sam"), bytes);
}

TEST_F(SampleLoaderTest, ABlockWhoseDataWouldCrossA64KiBPageIsNotUsed) {
    snd_blaster = 1;
    // Fill the heap so that the next 526-byte block starts 256 bytes below a page
    // boundary: its bytes 4-515 would straddle it.
    const pc::FarPtr probe = pc::farmalloc(16);
    // Allocating and freeing a small block shows where the heap will hand out memory next.
    pc::farfree(probe);
    const std::uint32_t start = probe.linear();
    // Rounds up to the next 64 KiB page: a start of 0x23450 gives 0x30000, and the filler then
    // takes 0xCAB0 bytes, up to 0x2FF00.
    const std::uint32_t boundary = (start | 0xFFFF) + 1;
    const pc::FarPtr filler = pc::farmalloc(boundary - 0x100 - start);
    ASSERT_FALSE(filler.is_null());
    const std::uint32_t unsuitable = boundary - 0x100;

    const auto bytes = ramp(1500, 3);
    write_file("t.sam", bytes);
    const pc::FarPtr s = load_sample("t.sam");
    ASSERT_FALSE(s.is_null());
    // The chain must begin past the boundary: in the block just below it, 252 data bytes would lie
    // before the page's end and 260 after.
    EXPECT_GE(s.linear(), boundary);
    expect_chain(s, bytes);
    // The unsuitable block stays allocated: the heap does not hand it out again.
    const pc::FarPtr after = pc::farmalloc(16);
    // Had the loader freed the rejected block, this small request could be given the same address.
    EXPECT_NE(after.linear(), unsuitable);
}

TEST_F(SampleLoaderTest, MissingOrEmptyFileGivesNull) {
    for (std::uint16_t* device : {&snd_blaster, &snd_speaker, &snd_lpt, &snd_none}) {
        // Clears every flag first, so each pass runs with exactly one device chosen.
        snd_blaster = snd_speaker = snd_lpt = snd_none = 0;
        *device = 1;
        EXPECT_TRUE(load_sample("nothere.sam").is_null());
        write_file("empty.sam", {});
        EXPECT_TRUE(load_sample("empty.sam").is_null());
    }
}

TEST_F(SampleLoaderTest, SpeakerBufferHoldsTheBitsOfPort61) {
    snd_speaker = 1;
    struct Case {
        std::uint8_t in, out;
    };
    // The samples are reduced to one bit at the middle value: 0x7F gives 0 and 0x80 gives 3, the
    // two low bits of port 61h that drive the speaker.
    const Case cases[] = {{0x00, 0}, {0x01, 0}, {0x40, 0}, {0x7F, 0},
                          {0x80, 3}, {0x81, 3}, {0xC0, 3}, {0xFF, 3}};
    std::vector<std::uint8_t> bytes;
    for (const Case& c : cases) bytes.push_back(c.in);
    write_file("t.sam", bytes);
    const pc::FarPtr s = load_sample("t.sam");
    ASSERT_FALSE(s.is_null());
    EXPECT_EQ(sb::length(s), bytes.size());
    const pc::FarPtr buffer = sb::buffer(s);
    ASSERT_FALSE(buffer.is_null());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(pc::peekb(buffer + static_cast<int>(i)), cases[i].out)
            << std::hex << +cases[i].in;
}

TEST_F(SampleLoaderTest, ParallelPortBufferKeepsTheBytes) {
    snd_lpt = 1;
    const auto bytes = ramp(3000, 0x70);
    write_file("t.sam", bytes);
    const pc::FarPtr s = load_sample("t.sam");
    ASSERT_FALSE(s.is_null());
    // All 3000 bytes lie in one buffer under one length, not cut at 512.
    EXPECT_EQ(sb::length(s), 3000);
    const pc::FarPtr buffer = sb::buffer(s);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(pc::peekb(buffer + static_cast<int>(i)), bytes[i]) << i;
    }
}

TEST_F(SampleLoaderTest, FilesAreOpenedInTheDataDirectory) {
    snd_lpt = 1;
    std::filesystem::create_directories(dir() / "GAME");
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    // The file is stored in capitals but asked for as t.sam, so the name has to be matched as DOS
    // does, without regard to case.
    std::ofstream(dir() / "GAME" / "T.SAM", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), 3);
    // The directory is put straight in front of the file name, so it carries its own closing
    // backslash.
    std::strcpy(data_dir, "GAME\\");
    const pc::FarPtr s = load_sample("t.sam");
    ASSERT_FALSE(s.is_null());
    EXPECT_EQ(sb::length(s), 3);
    data_dir[0] = '\0';
    // The same name must now fail, which shows that the earlier load really went through data_dir.
    EXPECT_TRUE(load_sample("t.sam").is_null());
}

}  // namespace
}  // namespace shooter

/*
 * Checks how jump samples travel from wave files to the card. get_sounds reads the waves a test
 * has written into one store at dptr, in slots of kSlot bytes. init_dzwiek copies the slot that
 * NrSound picks to the output buffer at sbptr, and play_dzwiek or psound starts the DMA from
 * there. The tests compare the sample globals, emulated memory and the machine's log with what
 * they wrote. Those globals outlive a test, so the fixture clears them, and the card has to be up
 * before get_sounds loads anything.
 */
#include "hurdles/sample_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "hurdles/frame.h"
#include "platform/audio_devices.h"
#include "platform/sound_blaster_dsp.h"
#include "sb_fixture.h"

namespace hurdles {
namespace {

// A sample's slot in the store and in the output buffer.
constexpr int kSlot = 1250;

// A wave file as the sample set reads it: a 44-byte header, then the data bytes.
std::vector<std::uint8_t> wav_file(const std::vector<std::uint8_t>& data) {
    // Canonical PCM header: 8-bit mono, with the rate 0x2D6C = 11628 at bytes 24 and 28. The two
    // size fields, at bytes 4 and 40, stay zero here and are filled in below.
    constexpr std::uint8_t kHeader[44] = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W', 'A', 'V',
                                          'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                                          1,   0,   0x6C, 0x2D, 0,   0,   0x6C, 0x2D, 0,   0,   1,
                                          0,   8,   0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
    std::vector<std::uint8_t> file(sizeof kHeader + data.size());
    std::copy(std::begin(kHeader), std::end(kHeader), file.begin());
    std::copy(data.begin(), data.end(), file.begin() + sizeof kHeader);
    // Stores v with its low byte first, as RIFF wants it, whatever the host's byte order.
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The RIFF size leaves out its own tag and size field: 400 data bytes make a file of 444 bytes
    // and a size of 436.
    put32(4, static_cast<std::uint32_t>(36 + data.size()));
    put32(40, static_cast<std::uint32_t>(data.size()));
    return file;
}

// `length` data bytes that tell the sample `tag` apart at every position.
std::vector<std::uint8_t> sample_data(int tag, std::size_t length) {
    std::vector<std::uint8_t> data(length);
    // i * 7 alone would repeat after 256 bytes, so i >> 8 shifts each further block by one and a
    // copy displaced by 256 bytes is noticed. Tag 1 at i = 300 gives 37 + 2100 + 1 = 2138, low
    // byte 90.
    for (std::size_t i = 0; i < length; ++i)
        data[i] = static_cast<std::uint8_t>(tag * 37 + i * 7 + (i >> 8));
    return data;
}

// Two digits with a leading zero make the alphabetical order of the names equal to the order of
// the tags, which the sorted comparisons below rely on. Tag 7 gives S07.WAV.
std::string name_of(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%02d.WAV", i);
    return name;
}

// Adds the sample set's globals to what SbTest resets, and gives helpers that write waves and read
// back what was loaded. No card is started in SetUp; a test picks init_sb, start_card or a machine
// without a card itself.
class SampleSetTest : public testing::SbTest {
  protected:
    void SetUp() override {
        SbTest::SetUp();
        reset_sample_set();
    }
    void TearDown() override {
        // The program directory is a global as well; setting it again here keeps the one a test
        // chose from reaching the next test.
        set_program_dir("");
        reset_sample_set();
        SbTest::TearDown();
    }
    // Puts the globals back without freeing anything. A block that dptr still points to belongs to
    // the emulated heap, so a test that wants it given back calls end_sounds first.
    static void reset_sample_set() {
        sb_jest = 0;
        NSounds = 0;
        NrSound = 0;
        for (auto& n : dnames) std::memset(n, 0, sizeof n);
        for (auto& b : dbegin) b = 0;
        for (auto& l : dlength) l = 0;
        dptr = {};
    }

    // The card and its output buffer, as init_sb starts them.
    void start_card() {
        init_sounds();
        // A failed ASSERT leaves just this helper, with sb_jest still 0.
        ASSERT_EQ(SB_present(), 1);
        // Sets up sbptr, the output buffer. reset_sound_globals clears that pointer, so start_card
        // has to run again after each boot_card.
        getbptr();
        sb_jest = 1;
    }
    // Writes the samples `tags` as S<tag>.WAV with `length` data bytes each.
    void write_samples(const std::vector<int>& tags, std::size_t length) {
        for (int tag : tags) write_file(name_of(tag), wav_file(sample_data(tag, length)));
    }
    std::vector<std::uint8_t> far_bytes(pc::FarPtr p, std::size_t n) {
        std::vector<std::uint8_t> out(n);
        // Goes by linear address, so the read does not wrap at the end of a segment.
        for (std::size_t i = 0; i < n; ++i) out[i] = m().read8(p.linear() + i);
        return out;
    }
    // The tag of the sample loaded at slot i (from its name).
    int tag_at(int i) { return std::atoi(dnames[i] + 1); }
    std::vector<std::string> loaded_names() {
        // The names come in slot order, which is the shuffled one; tests that care only about
        // which files were taken sort them first.
        std::vector<std::string> names;
        for (int i = 0; i < NSounds; ++i) names.emplace_back(dnames[i]);
        return names;
    }
};

TEST_F(SampleSetTest, WithoutACardTheSpeakerSoundsAndNoSampleIsLoaded) {
    boot_without_card();
    write_samples({1, 2}, 300);
    // Taken before init_sb, so the checks at the end cover start, loading, sounds and shutdown
    // together.
    const std::size_t mark = log_mark();
    init_sb();
    EXPECT_EQ(sb_jest, 0);
    // Two good waves are in the directory, yet without a card none may be loaded, and the log must
    // show no file being opened.
    get_sounds();
    EXPECT_EQ(NSounds, 0);
    EXPECT_TRUE(dptr.is_null());
    init_dzwiek();
    // The tone's frequency is the timer's: 1 193 182 Hz divided by the count.
    const auto divisor = [](unsigned hz) {
        return "pit2 divisor " + std::to_string(pc::kPitHz / hz);
    };
    psound(880);
    // log_lines gives the lines since the mark that belong to the named prefix, so the count and
    // the order of the tones are checked along with their values.
    EXPECT_EQ(log_lines("pit2", mark), std::vector<std::string>{divisor(880)});
    EXPECT_EQ(log_lines("speaker", mark).size(), 1u);
    xnosound();
    xsound(1720);
    xnosound();
    EXPECT_EQ(log_lines("pit2", mark), (std::vector<std::string>{divisor(880), divisor(1720)}));
    const auto speaker = log_lines("speaker", mark);
    // An ASSERT, because the four lines are indexed below. They must alternate: on for psound,
    // off, on for xsound, off.
    ASSERT_EQ(speaker.size(), 4u);
    EXPECT_EQ(speaker[0].rfind("speaker on ", 0), 0u);
    EXPECT_EQ(speaker[1], "speaker off");
    EXPECT_EQ(speaker[2].rfind("speaker on ", 0), 0u);
    EXPECT_EQ(speaker[3], "speaker off");
    end_sounds();
    close_sb();
    EXPECT_TRUE(log_lines("vector", mark).empty());
    EXPECT_TRUE(log_lines("dsp", mark).empty());
    EXPECT_TRUE(log_lines("dma1", mark).empty());
    EXPECT_TRUE(log_lines("file open", mark).empty());
    EXPECT_FALSE(m().exit_report().has_errors());
}

TEST_F(SampleSetTest, WithACardJumpsPlaySamplesAndTheSpeakerStaysSilent) {
    write_file("INS.INS", std::vector<std::uint8_t>(768, 0x11));
    write_samples({1}, 400);
    const auto vector = vector_entry(0x0F);
    const std::uint8_t master = master_mask();
    init_sb();
    ASSERT_EQ(sb_jest, 1);
    get_sounds();
    ASSERT_EQ(NSounds, 1);
    init_dzwiek();

    const std::size_t mark = log_mark();
    // With the card present only psound may start a sample. xsound and xnosound must neither touch
    // the speaker nor start a second block, so a single DMA start is expected.
    psound(880);
    xsound(880);
    xnosound();
    ASSERT_TRUE(wait_until_quiet());
    EXPECT_TRUE(log_lines("speaker", mark).empty());
    char start[40];
    // The start address is the output buffer's and not the store's, which shows that the card
    // plays the copy made by init_dzwiek. The length is the sample's own 400 bytes, not the whole
    // slot.
    std::snprintf(start, sizeof start, "dma1 start %05x 400", sbptr.linear());
    EXPECT_EQ(log_lines("dma1 start", mark), std::vector<std::string>{start});
    // 1 000 000 / 11 500 is 86 in whole numbers, and 256 - 86 = 170 = 0xAA. The at() call throws
    // if fewer than two DSP lines were logged.
    EXPECT_EQ(log_lines("dsp", mark).at(1), "dsp aa");  // 11 500 Hz: time constant 170

    end_sounds();
    close_sb();
    EXPECT_EQ(vector_entry(0x0F), vector);
    EXPECT_EQ(master_mask(), master);
    EXPECT_FALSE(m().exit_report().has_errors());
}

TEST_F(SampleSetTest, SamplesAreLoadedInTheShuffledOrderEachIntoItsSlot) {
    start_card();
    const std::vector<int> tags = {0, 1, 2, 3, 4, 5, 6};
    // Each tag has its own length, from 100 to 1000 bytes, so a length stored with the wrong name
    // shows up.
    for (int tag : tags) write_file(name_of(tag), wav_file(sample_data(tag, 100 + 150 * tag)));

    // The shuffle: for each i, j = rand * n / 32768, swap i and j, over the names in the
    // order the directory search gives them (sorted here).
    const int n = static_cast<int>(tags.size());
    // The same seed is set twice: here to work out the expected order, and again before
    // get_sounds. This holds only while get_sounds draws its shuffle numbers first, one per name,
    // in this order.
    pc::srand(1234);
    std::vector<int> order = tags;
    for (int i = 0; i < n; ++i) {
        // The largest rand value, 32767, gives 32767 * 7 / 32768 = 6, so j stays a valid index.
        const int j = static_cast<int>(static_cast<long>(pc::rand()) * n / 32768);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    pc::srand(1234);
    get_sounds();

    ASSERT_EQ(NSounds, n);
    for (int i = 0; i < n; ++i) {
        const int tag = order[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::string(dnames[i]), name_of(tag)) << i;
        EXPECT_EQ(dbegin[i], i * kSlot) << i;
        EXPECT_EQ(dlength[i], 100 + 150 * tag) << i;
        EXPECT_EQ(far_bytes(dptr + dbegin[i], dlength[i]),
                  sample_data(tag, static_cast<std::size_t>(100 + 150 * tag)))
            << i;
    }
    const std::uint32_t free_before = m().heap().bytes_free();
    end_sounds();
    // The store is one block of n whole slots, however short the samples are, rounded up to 16
    // bytes: 7 * 1250 = 8750 becomes 8752. end_sounds must give all of it back.
    EXPECT_EQ(m().heap().bytes_free(), free_before + ((n * kSlot + 15) & ~15));
}

TEST_F(SampleSetTest, RoundsUseTheSamplesInTurnWrappingAfterTheLast) {
    start_card();
    write_samples({0, 1, 2}, 600);
    get_sounds();
    ASSERT_EQ(NSounds, 3);
    // Seven rounds over three samples wrap twice; round 4, for example, uses slot 1 again.
    for (int round = 0; round < 7; ++round) {
        init_dzwiek();
        const int tag = tag_at(NrSound);
        EXPECT_EQ(tag_at(round % 3), tag);
        EXPECT_EQ(far_bytes(sbptr, 600), sample_data(tag, 600)) << round;
        // A mark per round, so that only this round's two starts are counted.
        const std::size_t mark = log_mark();
        play_dzwiek();
        play_dzwiek();  // a second jump of the same round: the same sample again
        ASSERT_TRUE(wait_until_quiet());
        EXPECT_EQ(log_lines("dma1 start", mark).size(), 2u);
        // The frame's advance after each round.
        if (++NrSound == NSounds) NrSound = 0;
    }
}

TEST_F(SampleSetTest, AJumpWhileTheLastOneStillSoundsWaitsForItsEnd) {
    start_card();
    write_samples({0}, 1000);
    get_sounds();
    init_dzwiek();
    const std::size_t mark = log_mark();
    play_dzwiek();
    // Read after the first start, so the difference below is the time the second call spent
    // waiting.
    const pc::Time first = m().now();
    // At 86 microseconds a byte the first block lasts 86 ms. The bound of 999 bytes, 85.914 ms,
    // leaves one byte of leeway.
    play_dzwiek();
    // The second started only after the first block's interrupt, and nothing was halted.
    EXPECT_GE(m().now() - first, 999 * 86 * pc::kMicrosecond);
    // When the second call returns, just the first block has ended; the second interrupt comes
    // after the wait below.
    EXPECT_EQ(log_lines("sb irq", mark).size(), 1u);
    EXPECT_EQ(log_lines("dma1 start", mark).size(), 2u);
    const auto dsp = log_lines("dsp", mark);
    // D0 is the DSP command that pauses 8-bit DMA; a waiting jump must not use it to cut the first
    // sound short.
    EXPECT_EQ(std::count(dsp.begin(), dsp.end(), "dsp d0"), 0);
    ASSERT_TRUE(wait_until_quiet());
    EXPECT_EQ(log_lines("sb irq", mark).size(), 2u);
}

TEST_F(SampleSetTest, OfMoreThanThirtyFilesTheFirstThirtyFoundAreTaken) {
    start_card();
    std::vector<int> tags;
    for (int i = 0; i < 34; ++i) tags.push_back(i);
    write_samples(tags, 50);
    get_sounds();
    ASSERT_EQ(NSounds, kMaxSounds);
    // The shuffle mixes the files that were taken, so the names are sorted and compared as a set:
    // S00 to S29 in, S30 to S33 out.
    auto names = loaded_names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> first;
    for (int i = 0; i < kMaxSounds; ++i) first.push_back(name_of(i));
    EXPECT_EQ(names, first);
    for (int i = 0; i < NSounds; ++i)
        EXPECT_EQ(far_bytes(dptr + dbegin[i], 50), sample_data(tag_at(i), 50)) << i;
}

TEST_F(SampleSetTest, FilesWithoutDataAreSkipped) {
    start_card();
    // A file to write and whether get_sounds should keep it.
    struct Case {
        int tag;
        std::vector<std::uint8_t> file;
        bool loaded;
    };
    // The lengths close in on the 44-byte header: 0, 4, 43 and 44 bytes hold no data and are
    // skipped, while 45 bytes are enough for a sample of length 1.
    const std::vector<Case> cases = {
        {0, {}, false},
        {1, {'R', 'I', 'F', 'F'}, false},
        {2, std::vector<std::uint8_t>(43, 0x80), false},
        {3, wav_file({}), false},
        {4, wav_file({0x90}), true},
        {5, wav_file(sample_data(5, 700)), true},
    };
    for (const Case& c : cases) write_file(name_of(c.tag), c.file);
    ::testing::internal::CaptureStderr();
    get_sounds();
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::string skipped;
    for (const Case& c : cases)
        if (!c.loaded)
            skipped += "hurdles: \"" + name_of(c.tag) +
                       "\", a jump sample: no sound data after its 44-byte header (looked for "
                       "in the current directory); the game goes on without it\n";
    // The messages are compared as one text in tag order, so they must follow the order of the
    // names and not that of the shuffle.
    EXPECT_EQ(said, skipped);
    std::vector<std::string> want;
    for (const Case& c : cases)
        if (c.loaded) want.push_back(name_of(c.tag));
    auto names = loaded_names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, want);
    for (int i = 0; i < NSounds; ++i) {
        // Skipped files leave no gap: the samples that remain fill the slots from 0 on.
        EXPECT_EQ(dbegin[i], i * kSlot);
        EXPECT_EQ(dlength[i], tag_at(i) == 4 ? 1 : 700);
    }
}

TEST_F(SampleSetTest, DataOverASlotPlaysItsFirstSlotAndTouchesNothingElse) {
    start_card();
    // 3000 bytes are more than two slots, so an uncut copy would run into the neighbouring slot.
    // The second sample fills its slot to the last byte and would show the damage.
    write_file(name_of(0), wav_file(sample_data(0, 3000)));
    write_samples({1}, 1250);
    pc::srand(1);
    get_sounds();
    ASSERT_EQ(NSounds, 2);
    for (int i = 0; i < NSounds; ++i) {
        EXPECT_EQ(dlength[i], kSlot) << i;
        // A sample_data byte depends on the tag and its position, not on the length, so the first
        // 1250 bytes of the long file are the same as a 1250-byte sample.
        EXPECT_EQ(far_bytes(dptr + dbegin[i], kSlot), sample_data(tag_at(i), kSlot)) << i;
    }
    // The output buffer keeps what lies after the copied slot.
    for (NrSound = 0; NrSound < NSounds; ++NrSound) {
        // Marks bytes 1250 to 2047 of the buffer afresh for each sample, so a copy longer than one
        // slot overwrites some of them.
        for (int i = kSlot; i < 2048; ++i) m().write8(sbptr.linear() + i, 0x5A);
        init_dzwiek();
        EXPECT_EQ(far_bytes(sbptr, kSlot), sample_data(tag_at(NrSound), kSlot));
        EXPECT_EQ(far_bytes(sbptr + kSlot, 2048 - kSlot),
                  std::vector<std::uint8_t>(2048 - kSlot, 0x5A));
        const std::size_t mark = log_mark();
        play_dzwiek();
        char start[40];
        std::snprintf(start, sizeof start, "dma1 start %05x 1250", sbptr.linear());
        EXPECT_EQ(log_lines("dma1 start", mark), std::vector<std::string>{start});
        ASSERT_TRUE(wait_until_quiet());
    }
}

TEST_F(SampleSetTest, WithoutSamplesJumpsAreSilentAndNothingIsCopied) {
    start_card();
    get_sounds();
    EXPECT_EQ(NSounds, 0);
    EXPECT_TRUE(dptr.is_null());
    // The whole buffer is marked, because init_dzwiek must not copy from a null store.
    for (int i = 0; i < 2048; ++i) m().write8(sbptr.linear() + i, 0x5A);
    const std::size_t mark = log_mark();
    init_dzwiek();
    // The card is present, so psound does not fall back to the speaker even though there is no
    // sample to play.
    psound(880);
    EXPECT_EQ(far_bytes(sbptr, 2048), std::vector<std::uint8_t>(2048, 0x5A));
    EXPECT_TRUE(log_lines("dma1", mark).empty());
    EXPECT_TRUE(log_lines("speaker", mark).empty());
    // Runs with dptr still null: there is no store to give back.
    end_sounds();
}

// A sample that is listed but cannot be read is said once and left out; every other
// sample keeps its own name, length and bytes, round after round, wherever the one left
// out stood in the shuffled order.
TEST_F(SampleSetTest, AnUnreadableSampleIsSaidAndTheOthersKeepTheirOwnBytes) {
    // One way to spoil a good sample file that is already written. The text in how labels the
    // failure and also decides below whether the case can run, so the two must stay alike.
    struct Unusable {
        const char* how;
        void (*make)(const std::filesystem::path& dir, const std::string& name);
    };
    const Unusable ways[] = {
        // The search lists the file "s02.wav"; DOS's name "S02.WAV" then opens the folder.
        {"a folder of the name in other letters",
         [](const std::filesystem::path& dir, const std::string& name) {
             std::string lower = name;
             for (char& c : lower) c = static_cast<char>(std::tolower(c));
             // The rename has to come first, since it frees the name that the folder then takes.
             // The case needs a file system that tells upper and lower case apart.
             std::filesystem::rename(dir / name, dir / lower);
             std::filesystem::create_directories(dir / name);
         }},
        {"no permission to read it",
         [](const std::filesystem::path& dir, const std::string& name) {
             std::filesystem::permissions(dir / name, std::filesystem::perms::none);
         }},
    };
    const std::vector<int> tags = {0, 1, 2, 3, 4};
    for (const Unusable& way : ways) {
        // Root reads any file whatever its permissions.
        if (std::string(way.how) == "no permission to read it" && ::geteuid() == 0) continue;
        // Each of the five samples takes a turn as the bad one, under the same seed.
        for (const int bad : tags) {
            SCOPED_TRACE(std::string(way.how) + ": " + name_of(bad));
            // Clears the folder or the unreadable file left by the round before.
            std::filesystem::remove_all(dir());
            std::filesystem::create_directories(dir());
            // Drops the last machine's pointers before a new one is booted; start_card must follow
            // boot_card, which clears sbptr.
            reset_sample_set();
            boot_card(0x220, 7);
            start_card();
            for (int tag : tags)
                write_file(name_of(tag), wav_file(sample_data(tag, 200 + 100 * tag)));
            way.make(dir(), name_of(bad));

            pc::srand(77);
            ::testing::internal::CaptureStderr();
            get_sounds();
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      "hurdles: \"" + name_of(bad) +
                          "\", a jump sample: unreadable (it is there, but cannot be read as a "
                          "file) (looked for in the current directory); the game goes on without "
                          "it\n");
            ASSERT_EQ(NSounds, 4);
            std::vector<std::string> names = loaded_names();
            std::sort(names.begin(), names.end());
            std::vector<std::string> want;
            for (int tag : tags)
                if (tag != bad) want.push_back(name_of(tag));
            EXPECT_EQ(names, want);
            // NrSound itself is the loop variable, because init_dzwiek and play_dzwiek take the
            // sample from it.
            for (NrSound = 0; NrSound < NSounds; ++NrSound) {
                const int tag = tag_at(NrSound);
                const auto length = static_cast<std::size_t>(200 + 100 * tag);
                // Lengths run from 200 to 600 by tag, so a sample that took over its neighbour's
                // entry fails here as well as in the bytes.
                EXPECT_EQ(dlength[NrSound], length) << dnames[NrSound];
                init_dzwiek();
                EXPECT_EQ(far_bytes(sbptr, length), sample_data(tag, length)) << dnames[NrSound];
                const std::size_t mark = log_mark();
                play_dzwiek();
                char start[40];
                std::snprintf(start, sizeof start, "dma1 start %05x %zu", sbptr.linear(), length);
                EXPECT_EQ(log_lines("dma1 start", mark), std::vector<std::string>{start});
                ASSERT_TRUE(wait_until_quiet());
            }
            end_sounds();
        }
    }
}

// The samples come from where the program found its data files: a wave in the current
// directory (a recording, a user's music) is no jump sound when the data lie beside the
// program; when the current directory holds the data, its waves are the samples.
TEST_F(SampleSetTest, TheSamplesLieWhereTheDataFilesWereFound) {
    const std::filesystem::path program = dir() / "prog";
    std::filesystem::create_directories(program);
    // Copies the data files without any waves or the three programs, so the waves placed below are
    // the only ones in the program's folder.
    for (const auto& entry : std::filesystem::directory_iterator(PC_RUN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !name.ends_with(".WAV") && name != "hurdles" &&
            name != "shooter" && name != "crates")
            std::filesystem::copy_file(entry.path(), program / name);
    }
    const auto place = [&](const std::filesystem::path& where, int tag) {
        const auto bytes = wav_file(sample_data(tag, 80));
        std::ofstream(where / name_of(tag), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    place(program, 7);
    place(program, 8);
    write_samples({3}, 80);  // the current directory's own wave
    // Takes the path of the program, of which the folder part counts; no file of that name is put
    // there.
    set_program_dir((program / "hurdles").string().c_str());

    check_data_files();  // the start-up finds every data file beside the program
    EXPECT_EQ(data_directory(), program.string() + "/");
    start_card();
    get_sounds();
    auto names = loaded_names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{name_of(7), name_of(8)}));
    for (int i = 0; i < NSounds; ++i)
        EXPECT_EQ(far_bytes(dptr + dbegin[i], 80), sample_data(tag_at(i), 80));
    end_sounds();

    // The data in the current directory as well: its wave is the sample.
    for (const auto& entry : std::filesystem::directory_iterator(program))
        if (!entry.path().filename().string().ends_with(".WAV"))
            std::filesystem::copy_file(entry.path(), dir() / entry.path().filename());
    // Both folders now hold the data. check_data_files must run again before get_sounds, which
    // goes by the directory it found; the current one comes first.
    set_program_dir((program / "hurdles").string().c_str());
    check_data_files();
    EXPECT_EQ(data_directory(), "");
    get_sounds();
    // S07 and S08 still lie beside the program but are no longer looked at.
    EXPECT_EQ(loaded_names(), std::vector<std::string>{name_of(3)});
    end_sounds();
}

}  // namespace
}  // namespace hurdles

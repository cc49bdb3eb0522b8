// Start-up of shooter: where the data files are looked for, the sound configuration, the
// whole-file loader and the checks on "mapy.bin" and "paleta.rgb".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/zegar.h"
#include "shooter/screens.h"
#include "support/game_fixture.h"

namespace shooter::testing {
namespace {

// The directory runs up to the last separator of either kind, whichever comes later, and keeps
// that separator; mixed paths keep their own characters. Without a separator it is empty, and a
// bare drive letter goes with the name: "C:SHOOTER.EXE" gives "".
TEST(DataDir, IsTheProgramPathUpToItsLastSeparator) {
    struct Case {
        const char* path;
        const char* dir;
    };
    const Case cases[] = {
        {"C:\\GRY\\SHOOTER.EXE", "C:\\GRY\\"},
        {"/home/ala/run/shooter", "/home/ala/run/"},
        {"C:\\GRY/SUB\\SHOOTER.EXE", "C:\\GRY/SUB\\"},
        {"C:/GRY\\SUB/shooter", "C:/GRY\\SUB/"},
        {"SHOOTER.EXE", ""},
        {"C:SHOOTER.EXE", ""},
        {"\\SHOOTER.EXE", "\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Filling the whole array with 'x' leaves no terminator in it, so even an empty result
        // matches only if set_data_dir writes its own terminating zero.
        std::memset(data_dir, 'x', sizeof data_dir);
        set_data_dir(c.path);
        EXPECT_STREQ(data_dir, c.dir) << c.path;
    }
}

// data_dir holds 255 characters: a directory that does not fit is refused whole, never
// cut back to the ancestor directory that the first 255 characters happen to name.
TEST(DataDir, ADirectoryLongerThan255CharactersIsRefusedNotCut) {
    // The directory is one character longer than the separator's index: index 254 gives 255
    // characters, which just fit, and index 255 gives 256, which do not.
    auto with_separator_at = [](std::size_t length, std::size_t at) {
        std::string path(length, 'a');
        path[at] = '/';
        return path;
    };
    struct Case {
        const char* what;
        std::string path;
        bool fits;
        std::size_t dir_length;
    };
    // The separator at 100 would give a directory of 101 characters that fits, but the last one,
    // at 300, makes it 301. A search confined to the first 255 characters would accept the wrong
    // directory.
    std::string two_separators(1000, 'a');
    two_separators[100] = '/';
    two_separators[300] = '\\';  // beyond the 255 characters data_dir can hold
    const Case cases[] = {
        {"255 characters with the separator", with_separator_at(400, 254), true, 255},
        {"256 characters with the separator", with_separator_at(400, 255), false, 0},
        {"the last separator beyond 255", two_separators, false, 0},
        {"a long name without a directory", std::string(5000, 'b'), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(data_dir, 'x', sizeof data_dir);
        EXPECT_EQ(set_data_dir(c.path.c_str()), c.fits);
        EXPECT_EQ(std::strlen(data_dir), c.dir_length);
        // A refused path leaves data_dir empty, just as a bare program name does; only the return
        // value tells the two apart.
        EXPECT_EQ(std::string(data_dir), c.path.substr(0, c.dir_length));
    }
}

class ConfigTest : public GameTest {};

// Only byte 1 counts, and exactly one of the four device flags ends up set. A missing or short
// file and an unknown byte all fall back to the Sound Blaster; the match is case-sensitive, so 'G'
// is not 'g'.
TEST_F(ConfigTest, TheSecondByteChoosesTheSoundDevice) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;  // empty name: no file at all
        // This flag decides whether a file is written, so an empty vector stands for no file in
        // the first row and for a file of length zero in the last.
        bool present;
        int blaster, speaker, lpt, none;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"no file", {}, false, 1, 0, 0, 0, 0},
        {"g: PC speaker", {'x', 'g'}, true, 0, 1, 0, 0, 0},
        {"byte 0 has no effect", {'b', 'g'}, true, 0, 1, 0, 0, 0},
        {"b: Sound Blaster", {'g', 'b'}, true, 1, 0, 0, 0, 0},
        {"1: first parallel port", {0, '1'}, true, 0, 0, 1, 0, 0x378},
        {"2: second parallel port", {0, '2', 'g'}, true, 0, 0, 1, 0, 0x278},
        {"c: no sound", {'x', 'c'}, true, 0, 0, 0, 1, 0},
        {"any other byte: Sound Blaster", {'x', 'G'}, true, 1, 0, 0, 0, 0},
        {"one byte: Sound Blaster", {'g'}, true, 1, 0, 0, 0, 0},
        {"empty: Sound Blaster", {}, true, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A konfig.rj already in the directory would otherwise be read in the row that wants none.
        std::filesystem::remove(dir() / "konfig.rj");
        if (c.present) write_file("konfig.rj", c.file);
        // The BIOS data area holds the base ports of the parallel ports as words, the first at
        // 40:08 and the second at 40:0A. The expected ports come from here: '2' must pick up
        // 0x278.
        pc::poke(0x40, 0x08, 0x378);
        pc::poke(0x40, 0x0A, 0x278);
        // Cleared for each row, so that a port left from the row before cannot pass for this row's
        // result; rows that choose another device expect it to stay 0.
        lpt_port = 0;
        read_config();
        EXPECT_EQ(snd_blaster, c.blaster);
        EXPECT_EQ(snd_speaker, c.speaker);
        EXPECT_EQ(snd_lpt, c.lpt);
        EXPECT_EQ(snd_none, c.none);
        EXPECT_EQ(lpt_port, c.port);
    }
}

TEST_F(ConfigTest, ASecondPortThatTheMachineLacksGivesPort0) {
    write_file("konfig.rj", {'x', '2'});
    // A zero word in the BIOS table means that the port is absent. The choice of device still
    // stands, and only the port number shows that there is nothing to write to.
    pc::poke(0x40, 0x0A, 0);
    read_config();
    EXPECT_EQ(snd_lpt, 1);
    EXPECT_EQ(lpt_port, 0);
}

// Follows the port from the configuration to the hardware: read_config stores it, then the timer
// service, started in mode 2, sends the sample bytes to it.
TEST_F(ConfigTest, ThePortGoesToTheTimerService) {
    write_file("konfig.rj", {'x', '1'});
    pc::poke(0x40, 0x08, 0x378);
    read_config();
    inicjuj_zegar_tryb(2);
    const pc::FarPtr sample = pc::farmalloc(4);
    // The bytes are 0x40 to 0x43, all different, so the first value logged shows that playing
    // began at the start of the sample.
    for (int i = 0; i < 4; ++i) pc::pokeb(sample + i, static_cast<std::uint8_t>(0x40 + i));
    const std::size_t mark = log_mark();
    // The timer interrupt reads these variables. With interrupts off it cannot see a new segment
    // with an old offset, or an active sample whose end is not yet set.
    pc::disable();
    probka_adr->seg = sample.seg;
    probka_adr->off = sample.off;
    *probka_koniec = static_cast<std::uint16_t>(sample.off + 4);
    *probka_aktywna = 100;
    pc::enable();
    run(20 * pc::kMillisecond);
    przywroc_zegar();
    const auto lines = log_lines("lpt ", mark);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "lpt 40");  // the log keeps at most one value a millisecond
}

// The two files choose different devices, 'g' the speaker and 'c' no sound, so the flags show
// which one was read.
TEST_F(ConfigTest, TheConfigurationComesFromTheDataDirectory) {
    std::filesystem::create_directories(dir() / "prog");
    std::ofstream(dir() / "prog" / "konfig.rj", std::ios::binary) << "xg";
    write_file("konfig.rj", {'x', 'c'});  // the current directory's is not read
    set_data_dir("prog\\SHOOTER.EXE");
    read_config();
    EXPECT_EQ(snd_speaker, 1);
    EXPECT_EQ(snd_none, 0);
}

class LoadFileTest : public GameTest {};

// 65000 bytes is the longest file taken, and its length still fits the 16-bit result. A refusal
// returns a null pointer, sets the length to 0 and gives its reason.
TEST_F(LoadFileTest, Takes65000BytesAndRefuses65001) {
    std::vector<std::uint8_t> bytes(65000);
    // Since 13 is odd, the pattern repeats only every 256 bytes, so a block copied to the wrong
    // place shows up unless it is off by a multiple of 256.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13);
    write_file("big.bin", bytes);
    std::uint16_t length = 0;
    // Starts as a failure, so that kNone afterwards proves that a successful load sets the reason
    // too.
    LoadFailure why = LoadFailure::kMissing;
    const pc::FarPtr p = load_file("big.bin", &length, &why);
    ASSERT_FALSE(p.is_null());
    EXPECT_EQ(why, LoadFailure::kNone);
    EXPECT_EQ(length, 65000);
    const auto loaded = pc::far_bytes(p, 65000);
    ASSERT_EQ(loaded.size(), 65000u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), loaded.begin()));

    bytes.push_back(1);
    write_file("bigger.bin", bytes);
    EXPECT_TRUE(load_file("bigger.bin", &length, &why).is_null());
    EXPECT_EQ(why, LoadFailure::kTooLong);
    EXPECT_EQ(length, 0);

    EXPECT_TRUE(load_file("none.bin", &length, &why).is_null());
    EXPECT_EQ(why, LoadFailure::kMissing);
}

// A file that is there but cannot be read is not "missing"; one too large for DOS is
// refused as too large, even when its size wraps to a small one in 32 bits.
TEST_F(LoadFileTest, UnreadableAndHugeFilesAreToldApartFromMissingOnes) {
    // A directory bearing the file's name exists but cannot be read as a file, which gives the
    // unreadable case without relying on permissions.
    std::filesystem::create_directories(dir() / "folder.bin");
    struct Case {
        const char* name;
        std::uintmax_t sparse_size;  // 0: no sparse file
        LoadFailure why;
    };
    // Cut to 32 bits, 4 GiB + 15450 becomes 15450, which would pass the 65000-byte limit; 3 GiB
    // becomes negative as a signed 32-bit number. Both must be judged by their full size.
    const Case cases[] = {
        {"folder.bin", 0, LoadFailure::kUnreadable},
        {"none.bin", 0, LoadFailure::kMissing},
        {"font24.2kf", (4ull << 30) + 15450, LoadFailure::kTooLargeForDos},
        {"three.gib", 3ull << 30, LoadFailure::kTooLargeForDos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sparse_size) {
            write_file(c.name, {1});
            // Extending a one-byte file sets its size without writing gigabytes, where the file
            // system supports sparse files.
            std::filesystem::resize_file(dir() / c.name, c.sparse_size);
        }
        // Compared after the call: a refused load must leave no far memory allocated.
        const auto free_before = m().heap().bytes_free();
        // The 77 and the kNone below are values that no row expects, so each failure has to
        // overwrite both.
        std::uint16_t length = 77;
        LoadFailure why = LoadFailure::kNone;
        EXPECT_TRUE(load_file(c.name, &length, &why).is_null());
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(length, 0);
        EXPECT_EQ(m().heap().bytes_free(), free_before);
        if (c.sparse_size) std::filesystem::remove(dir() / c.name);
    }
}

// The start-up problems say what is wrong with the file, not only that it did not load, one
// line per problem: the large font read by both of its loaders is named once.
TEST_F(LoadFileTest, TheStartUpMessageSaysWhyAFileDidNotLoad) {
    // Four files are spoiled in different ways before a single start, because the loaders gather
    // their problems and the program stops with all of them at once.
    std::filesystem::remove(dir() / "mapy.bin");
    std::filesystem::create_directories(dir() / "mapy.bin");
    std::filesystem::remove(dir() / "paleta.rgb");
    std::filesystem::remove(dir() / "znaczek.bin");
    // The upper-case name must still be taken for the emblem: the message expected below is
    // "unreadable", not "missing". The lower-case file is removed first so that it cannot be found
    // instead.
    std::filesystem::create_directories(dir() / "ZNACZEK.BIN");
    write_file("font24.2kf", {1});
    std::filesystem::resize_file(dir() / "font24.2kf", (4ull << 30) + 15450);
    // A program name without a separator gives an empty data directory, which the messages word as
    // the current directory.
    char program[] = "SHOOTER.EXE";
    char* argv[] = {program, nullptr};
    try {
        dos_main(1, argv);
        FAIL() << "the program started";
    } catch (const pc::DataFileError& e) {
        const std::string here = " (looked for in the current directory)";
        // Comparing the whole vector fixes the order of the lines as well as their number, so a
        // second line for the font would fail here.
        EXPECT_EQ(
            e.problems,
            (std::vector<std::string>{
                "\"font24.2kf\", the large two-layer font: too large (2 GiB or more, beyond "
                "what DOS addresses)" +
                    here,
                "\"mapy.bin\", the eleven sprite bitmaps: unreadable (it is there, but "
                "cannot be read as a file)" +
                    here,
                "\"paleta.rgb\", the palette (64 entries of red, green, blue): missing" + here,
                "\"znaczek.bin\", the emblem: unreadable (it is there, but cannot be read "
                "as a file)" +
                    here}));
        EXPECT_STREQ(e.heading(), "cannot start");
    }
}

// The large font missing both beside the program (its second copy) and from the title
// screen's places is one problem, naming every place it was looked for.
TEST_F(LoadFileTest, AFontMissingForBothLoadersIsOneLine) {
    const std::filesystem::path beside = dir() / "prog";
    std::filesystem::create_directories(beside);
    // Every regular file except the font moves beside the program, so the other files still load
    // from there and the font is the only problem left.
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
        if (entry.is_regular_file() && entry.path().filename() != "font24.2kf")
            std::filesystem::rename(entry.path(), beside / entry.path().filename());
    std::filesystem::remove(dir() / "font24.2kf");
    std::string program = beside.string() + "/SHOOTER.EXE";
    char* argv[] = {program.data(), nullptr};
    try {
        dos_main(1, argv);
        FAIL() << "the program started";
    } catch (const pc::DataFileError& e) {
        EXPECT_EQ(e.problems, std::vector<std::string>{
                                  "\"font24.2kf\", the large two-layer font: missing (looked for "
                                  "in the current directory and \"" +
                                  beside.string() + "/\")"});
    }
}

// An emblem too short to be the 512 bytes the title reads is refused as a missing one is.
TEST_F(LoadFileTest, AnEmblemShorterThan512BytesIsRefused) {
    // The sizes run up to one byte below the limit; the exact 512 is tried after the loop and must
    // be accepted.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{511}}) {
        SCOPED_TRACE(size);
        write_file("znaczek.bin", std::vector<std::uint8_t>(size, 0x42));
        pc::DataProblems problems;
        // The loader adds to the list instead of throwing, so its message can be checked without
        // starting the whole program.
        load_title_files(problems);
        EXPECT_EQ(problems.lines(),
                  std::vector<std::string>{"\"znaczek.bin\", the emblem: too short: 512 bytes "
                                           "needed, the file has " +
                                           pc::bytes_text(static_cast<std::int64_t>(size)) +
                                           " (looked for in the current directory)"});
    }
    write_file("znaczek.bin", std::vector<std::uint8_t>(512, 0x42));
    pc::DataProblems problems;
    load_title_files(problems);
    EXPECT_TRUE(problems.empty());
}

// A program directory that data_dir cannot hold stops the program before anything is
// read, naming the real directory; neither it nor an ancestor is searched.
TEST_F(LoadFileTest, AProgramDirectoryLongerThan255CharactersStopsTheProgram) {
    std::filesystem::path deep = dir();
    // Four names of 90 characters with their separators add 364 characters, past 255 whatever the
    // length of the test directory, while each single name stays short enough for common file
    // systems.
    for (int i = 0; i < 4; ++i) deep /= std::string(90, static_cast<char>('p' + i));
    std::filesystem::create_directories(deep);
    // The files are copied, not moved, so they lie both in the real program directory and in its
    // ancestor. A search of either would find them, and the refusal can only come from the length.
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), deep / entry.path().filename());
    const std::string real_dir = deep.string() + "/";
    ASSERT_GT(real_dir.size(), 255u);
    std::string program = real_dir + "SHOOTER.EXE";
    char* argv[] = {program.data(), nullptr};
    // Marks the end of the log so far, so that the checks at the end see only what this start
    // wrote.
    const std::size_t log_from = m().log().captured().size();
    try {
        dos_main(1, argv);
        FAIL() << "the program started";
    } catch (const pc::DataFileError& e) {
        for (const char* file : {"font24.2kf", "mapy.bin", "paleta.rgb"}) {
            SCOPED_TRACE(file);
            // Stays empty if no line begins with the quoted file name, and then both searches
            // below fail.
            std::string problem;
            for (const std::string& p : e.problems)
                if (p.starts_with(std::string("\"") + file + "\"")) problem = p;
            EXPECT_NE(problem.find("\"" + real_dir + "\")"), std::string::npos) << problem;
            EXPECT_NE(problem.find("longer than the 255 characters the program keeps"),
                      std::string::npos)
                << problem;
        }
    }
    const std::string log = m().log().captured().substr(log_from);
    EXPECT_EQ(log.find("konfig.rj"), std::string::npos) << log;
    EXPECT_EQ(log.find("mapy.bin"), std::string::npos) << log;
}

TEST_F(LoadFileTest, APathOver127CharactersIsRefused) {
    // data_dir of 122 characters: 12 directories of 9 letters, then "b/".
    std::string deep;
    // The remainder keeps the number to one digit at 10 and 11, so each piece is ten characters
    // with its separator: 12 × 10 + 2 = 122.
    for (int i = 0; i < 12; ++i) deep += "aaaaaaaa" + std::to_string(i % 10) + "/";
    deep += "b/";
    ASSERT_EQ(deep.size(), 122u);
    std::filesystem::create_directories(dir() / deep);
    std::ofstream(dir() / deep / "x.bin", std::ios::binary) << "12345";
    std::ofstream(dir() / deep / "xy.bin", std::ios::binary) << "12345";
    // Set directly, since the test concerns the joined path and not how the directory is derived.
    // 122 plus the 5 of "x.bin" makes 127, the longest path taken; "xy.bin" makes 128.
    std::strcpy(data_dir, deep.c_str());

    std::uint16_t length = 0;
    LoadFailure why = LoadFailure::kNone;
    EXPECT_FALSE(load_file("x.bin", &length, &why).is_null());  // 127 characters
    EXPECT_EQ(length, 5);
    EXPECT_TRUE(load_file("xy.bin", &length, &why).is_null());  // 128
    // The file does exist, so the reason has to be the length and not a failed search.
    EXPECT_EQ(why, LoadFailure::kPathTooLong);

    // The name alone is over the limit and no such file exists, so getting kPathTooLong rather
    // than kMissing shows that the length takes precedence.
    const std::string long_name(300, 'n');
    EXPECT_TRUE(load_file(long_name.c_str(), &length, &why).is_null());
    EXPECT_EQ(why, LoadFailure::kPathTooLong);
}

TEST_F(LoadFileTest, MapyBinMustHoldItsElevenBitmaps) {
    auto mapy_bytes = mapy_file();
    ASSERT_GE(mapy_bytes.size(), 7484u);
    {
        // The good file goes first, and its bitmap pointers must point into the loaded block
        // itself at the listed offsets. The rows that follow then start with pointers already set.
        pc::DataProblems problems;
        load_maps(problems);
        EXPECT_TRUE(problems.empty());
        for (int i = 0; i < kBitmapCount; ++i)
            EXPECT_EQ(bitmaps[i], mapy + static_cast<int>(kBitmapOffsets[i])) << i;
    }
    struct Case {
        const char* what;
        std::size_t size;
        int patch_at;  // -1: none
    };
    // 7484 bytes is the least that is accepted, so 7483 fails on size alone. The last row has the
    // full size and one changed byte, so only a check of the contents can refuse it.
    const Case cases[] = {{"one byte short", 7483, -1},
                          {"empty", 0, -1},
                          {"a bitmap of the wrong width", 7484, 6748}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = mapy_bytes;
        bytes.resize(c.size);
        if (c.patch_at >= 0) bytes[static_cast<std::size_t>(c.patch_at)] = 4;
        write_file("mapy.bin", bytes);
        pc::DataProblems problems;
        load_maps(problems);
        ASSERT_FALSE(problems.empty());
        try {
            problems.throw_if_any();
        } catch (const pc::DataFileError& e) {
            // However many bitmaps a bad file spoils, it counts as one problem.
            ASSERT_EQ(e.problems.size(), 1u);
            EXPECT_NE(e.problems[0].find("\"mapy.bin\""), std::string::npos) << e.problems[0];
        }
        // A refusal must also clear the pointers that the earlier good load set, or they would go
        // on pointing at the old bitmaps.
        EXPECT_TRUE(bitmaps[0].is_null());
    }
    std::filesystem::remove(dir() / "mapy.bin");
    pc::DataProblems problems;
    load_maps(problems);
    EXPECT_FALSE(problems.empty());
}

TEST_F(LoadFileTest, PaletaRgbNeeds192Bytes) {
    const auto palette = read_host_file(dir() / "paleta.rgb");
    ASSERT_GE(palette.size(), 192u);
    struct Case {
        std::size_t size;
        bool usable;
    };
    // 64 entries of three bytes need 192; extra bytes do no harm. The good size comes first, so
    // the short ones after it must turn a pointer already set back to null.
    for (const Case c : {Case{192, true}, Case{191, false}, Case{0, false}, Case{200, true}}) {
        auto bytes = palette;
        // Cuts the real palette to the shorter sizes and pads it with 7s to reach 200.
        bytes.resize(c.size, 7);
        write_file("paleta.rgb", bytes);
        pc::DataProblems problems;
        load_palette(problems);
        EXPECT_EQ(problems.empty(), c.usable) << c.size;
        EXPECT_EQ(paleta.is_null(), !c.usable) << c.size;
    }
}

}  // namespace
}  // namespace shooter::testing

// The common loaders say why a font or emblem file did not load: missing, there but
// unreadable, or too large for DOS; hurdles and crates find their files beside a program
// whose directory has a path of any length, and name that directory whole.
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/text.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

// The problem texts a loader added, one string.
template <typename F>
std::string problems_of(F load) {
    pc::DataProblems problems;
    load(problems);
    try {
        problems.throw_if_any();
    } catch (const pc::DataFileError& e) {
        return e.what();
    }
    return {};
}

class UnusableDataFilesTest : public DisplayTest {
  protected:
    // `name` as the case wants it: absent, a directory of that name, or a sparse file
    // too large for DOS.
    void make(const std::string& name, const std::string& kind) {
        std::filesystem::remove_all(dir() / name);
        if (kind == "directory") std::filesystem::create_directories(dir() / name);
        if (kind == "huge") {
            write_file(name, {1});
            std::filesystem::resize_file(dir() / name, (4ull << 30) + 15450);
        }
    }
};

TEST_F(UnusableDataFilesTest, FontProblemsSayWhyTheFileDidNotLoad) {
    struct Loader {
        const char* file;
        const char* what;
        void (*load)(pc::DataProblems&);
    };
    const Loader loaders[] = {{"font24.2kf", "the large two-layer font", &wczytaj_font_2k},
                              {"e14x8.fon", "the 8x14 font", &wczytaj_fontm}};
    struct Case {
        const char* kind;
        const char* says;
    };
    const Case cases[] = {
        {"absent", ": missing (looked for in"},
        {"directory", ": unreadable (it is there, but cannot be read as a file) (looked for in"},
        {"huge", ": too large (2 GiB or more, beyond what DOS addresses) (looked for in"},
    };
    for (const Loader& l : loaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.file) + " " + c.kind);
            make(l.file, c.kind);
            const std::string text = problems_of(l.load);
            EXPECT_TRUE(text.starts_with(std::string("\"") + l.file + "\", " + l.what + c.says))
                << text;
        }
    }
}

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

class ProgramDirectoryTest : public UnusableDataFilesTest {
  protected:
    void TearDown() override {
        set_program_dir("");
        UnusableDataFilesTest::TearDown();
    }
};

// Far beyond the 255 characters of a DOS path: the directory is kept whole.
TEST_F(ProgramDirectoryTest, ADirectoryOfAnyLengthIsSearchedAndNamedWhole) {
    std::filesystem::path deep = dir();
    for (int i = 0; i < 8; ++i) deep /= std::string(120, static_cast<char>('k' + i));
    std::filesystem::create_directories(deep);
    const std::string real_dir = deep.string() + "/";
    ASSERT_GT(real_dir.size(), 900u);
    std::ofstream(deep / "beside.bin", std::ios::binary) << "abc";
    set_program_dir((real_dir + "program").c_str());

    EXPECT_EQ(program_dir(), real_dir);
    EXPECT_NE(data_file_places().find("\"" + real_dir + "\""), std::string::npos)
        << data_file_places();
    const int handle = open_data_file("BESIDE.BIN");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(pc::dos_length(handle), 3);
    pc::dos_close(handle);
    EXPECT_EQ(open_data_file("nowhere.bin"), -1);

    make("font24.2kf", "absent");
    const std::string text = problems_of(&wczytaj_font_2k);
    EXPECT_NE(text.find("\"" + real_dir + "\""), std::string::npos) << text;
}

// The program's directory stands in for a file the current directory lacks, not for one
// that is there but cannot be used: that one is reported.
TEST_F(ProgramDirectoryTest, OnlyAMissingFileIsLookedForBesideTheProgram) {
    const std::filesystem::path beside = dir() / "prog";
    std::filesystem::create_directories(beside);
    std::ofstream(beside / "data.bin", std::ios::binary) << "beside";
    set_program_dir((beside.string() + "/program").c_str());

    struct Case {
        const char* kind;
        bool opens;
        pc::DosError error;
    };
    const Case cases[] = {
        {"absent", true, pc::DosError::kNone},
        {"directory", false, pc::DosError::kAccessDenied},
        {"huge", false, pc::DosError::kFileTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        make("data.bin", c.kind);
        const int handle = open_data_file("data.bin");
        EXPECT_EQ(handle >= 0, c.opens);
        if (handle >= 0) {
            EXPECT_EQ(pc::dos_length(handle), 6);
            pc::dos_close(handle);
        } else {
            EXPECT_EQ(pc::dos_error(), c.error);
        }
    }
}

#endif

}  // namespace

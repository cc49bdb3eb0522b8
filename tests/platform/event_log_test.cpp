#include "platform/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/full_disk.h"

namespace pc {
namespace {

std::string file_text(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Lines carry whole file paths and data-file problems: none is cut, whatever its length,
// in memory and in a file alike.
TEST(EventLog, LinesOfAnyLengthAreKeptWhole) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("pc-event-log-" + std::to_string(::getpid()) + ".log");
    EventLog file_log;
    ASSERT_TRUE(file_log.open(path.string()));
    EventLog memory_log;
    memory_log.capture();

    std::string expected;
    for (const std::size_t length : {0u, 1u, 200u, 244u, 245u, 246u, 255u, 256u, 1000u, 70000u}) {
        const std::string words(length, static_cast<char>('a' + length % 26));
        const Time t = 1234 * kMillisecond + 567 * kMicrosecond;
        file_log.log(t, "file open %s missing", words.c_str());
        memory_log.log(t, "file open %s missing", words.c_str());
        expected += "1234.567 file open " + words + " missing\n";
    }
    EXPECT_EQ(memory_log.captured(), expected);
    EXPECT_TRUE(file_log.close());
    EXPECT_EQ(file_text(path), expected);
    std::filesystem::remove(path);
}

// A log that cannot be written to its end says so when it is closed.
TEST(EventLog, AWriteThatFailsIsReportedWhenTheLogIsClosed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("pc-event-log-full-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string full = testing::full_disk_file(dir);
    if (full.empty()) GTEST_SKIP() << "this system has no /dev/full";
    EventLog log;
    ASSERT_TRUE(log.open(full));  // opening succeeds; every write fails
    for (int i = 0; i < 10; ++i) log.log(i * kMillisecond, "line %d", i);
    EXPECT_FALSE(log.close());

    EventLog short_log;  // even one line that never reaches the disk counts
    ASSERT_TRUE(short_log.open(full));
    short_log.log(0, "one line");
    EXPECT_FALSE(short_log.close());

    EventLog unused;
    EXPECT_TRUE(unused.close());  // nothing was attached: nothing failed
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pc

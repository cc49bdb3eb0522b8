/*
 * Checks the parser that turns a line of steps, such as "wait:2000 Alt+a", into key presses and
 * releases with their times, or into an error message. Key names are first looked up alone, then
 * whole scripts are compared with their full event lists. Steps run one after another on a clock
 * that starts at 0: a tap takes 60 ms, a wait takes its number, and down: and up: take no time. A
 * script with a bad step yields no events, even when the steps before it were good.
 */
#include "host/core/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc::host {
namespace {

constexpr Time ms(std::int64_t n) {
    return n * kMillisecond;
}

// The last member of a KeyEvent is true for a press and false for a release.
KeyEvent down(Time at, std::uint8_t scan, bool extended = false) {
    return {at, {scan, extended}, true};
}
KeyEvent up(Time at, std::uint8_t scan, bool extended = false) {
    return {at, {scan, extended}, false};
}

// Key names that are words match in either case, as "enter", "ESC" and "f5" show. Letters are
// given in lower case only: the error table below has "A" refused with a hint to write Shift+a.
TEST(KeyScript, KeyNamesGiveTheirSet1Codes) {
    struct Case {
        const char* name;
        ScanKey key;
    };
    const Case cases[] = {
        {"Esc", {0x01, false}},   {"1", {0x02, false}},         {"9", {0x0A, false}},
        {"0", {0x0B, false}},     {"Backspace", {0x0E, false}}, {"Tab", {0x0F, false}},
        {"q", {0x10, false}},     {"p", {0x19, false}},         {"Enter", {0x1C, false}},
        {"Ctrl", {0x1D, false}},  {"a", {0x1E, false}},         {"l", {0x26, false}},
        {"Shift", {0x2A, false}}, {"z", {0x2C, false}},         {"m", {0x32, false}},
        {"s", {0x1F, false}},     {"x", {0x2D, false}},         {"Alt", {0x38, false}},
        {"Space", {0x39, false}}, {"CapsLock", {0x3A, false}},  {"F1", {0x3B, false}},
        {"F10", {0x44, false}},   {"F11", {0x57, false}},       {"F12", {0x58, false}},
        {"Up", {0x48, true}},     {"Left", {0x4B, true}},       {"Right", {0x4D, true}},
        {"Down", {0x50, true}},   {"enter", {0x1C, false}},     {"ESC", {0x01, false}},
        {"f5", {0x3F, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = key_by_name(c.name);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->scan, c.key.scan);
        EXPECT_EQ(key->extended, c.key.extended);
    }
    // Every letter maps to a distinct code.
    std::vector<std::uint8_t> seen;
    for (char c = 'a'; c <= 'z'; ++c) {
        const auto key = key_by_name(std::string(1, c));
        ASSERT_TRUE(key.has_value()) << c;
        // Compares with the letters before it, so each pair of letters is checked once.
        for (std::uint8_t s : seen) EXPECT_NE(s, key->scan) << c;
        seen.push_back(key->scan);
    }
}

// The end is kept apart from the events because a script may finish with a wait: "wait:2000" has
// no event and still ends at 2000 ms.
struct TimelineCase {
    const char* script;
    std::vector<KeyEvent> events;
    Time end;
};

TEST(KeyScript, StepsGiveKeyEventsAtTheirTimes) {
    const std::vector<TimelineCase> cases = {
        {"", {}, 0},
        {"   \n\t ", {}, 0},
        {"wait:2000", {}, ms(2000)},
        {"Enter", {down(0, 0x1C), up(ms(60), 0x1C)}, ms(60)},
        // The next step starts after the release.
        {"wait:2000 a wait:500 Esc",
         {down(ms(2000), 0x1E), up(ms(2060), 0x1E), down(ms(2560), 0x01), up(ms(2620), 0x01)},
         ms(2620)},
        {"a a", {down(0, 0x1E), up(ms(60), 0x1E), down(ms(60), 0x1E), up(ms(120), 0x1E)}, ms(120)},
        {"Left", {down(0, 0x4B, true), up(ms(60), 0x4B, true)}, ms(60)},
        // Modifiers go down in order before the key and up in reverse after it.
        {"Alt+a", {down(0, 0x38), down(0, 0x1E), up(ms(60), 0x1E), up(ms(60), 0x38)}, ms(60)},
        {"Shift+Alt+s",
         {down(0, 0x2A), down(0, 0x38), down(0, 0x1F), up(ms(60), 0x1F), up(ms(60), 0x38),
          up(ms(60), 0x2A)},
         ms(60)},
        {"Ctrl+x", {down(0, 0x1D), down(0, 0x2D), up(ms(60), 0x2D), up(ms(60), 0x1D)}, ms(60)},
        {"Shift+a", {down(0, 0x2A), down(0, 0x1E), up(ms(60), 0x1E), up(ms(60), 0x2A)}, ms(60)},
        // Held keys: no time passes on down: and up:.
        {"down:Space wait:300 up:Space", {down(0, 0x39), up(ms(300), 0x39)}, ms(300)},
        {"down:Shift a up:Shift",
         {down(0, 0x2A), down(0, 0x1E), up(ms(60), 0x1E), up(ms(60), 0x2A)},
         ms(60)},
        {"down:Alt+Right wait:10 up:Alt+Right",
         {down(0, 0x38), down(0, 0x4D, true), up(ms(10), 0x4D, true), up(ms(10), 0x38)},
         ms(10)},
        {"wait:0 F12", {down(0, 0x58), up(ms(60), 0x58)}, ms(60)},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.script);
        const KeyScriptResult r = parse_key_script(c.script);
        ASSERT_TRUE(r.ok()) << r.error;
        // The comparison includes the order, which matters where times are equal: in "Alt+a" both
        // presses are at 0, and Alt must come first to act on the key. "down:Shift a up:Shift"
        // must give the very events of "Shift+a".
        EXPECT_EQ(r.script.events, c.events);
        EXPECT_EQ(r.script.end, c.end);
    }
}

struct ErrorCase {
    const char* script;
    const char* message_part;
};

// Steps are counted from 1 and quoted as written. The parser has to remember which keys are down:
// in "down:a up:a up:a" the second step lets the key go, so the third has nothing to release and
// is the bad one.
TEST(KeyScript, ErrorsNameTheBadStep) {
    const ErrorCase cases[] = {
        {"Enter Bogus", "bad step 2 \"Bogus\": unknown key \"Bogus\""},
        {"A", "Shift+a"},
        {"wait:", "bad step 1 \"wait:\""},
        {"wait:-5", "bad step 1"},
        {"wait:1.5", "bad step 1"},
        {"wait:10ms", "bad step 1"},
        {"a wait:20 sleep:10", "bad step 3 \"sleep:10\": unknown step"},
        {":a", "bad step 1"},
        {"a+Alt", "\"a\" is not a modifier"},
        {"Alt+", "bad step 1 \"Alt+\": empty key name"},
        {"+a", "empty key name"},
        {"Alt+Bogus", "unknown key \"Bogus\""},
        {"up:a", "not held down"},
        {"down:a up:a up:a", "bad step 3"},
        {"!", "unknown key \"!\""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        const KeyScriptResult r = parse_key_script(c.script);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.message_part), std::string::npos) << r.error;
        // In "Enter Bogus" the first step is good, yet its press and release must not be left in
        // the result.
        EXPECT_TRUE(r.script.events.empty());
    }
}

// A script reaches no further than the longest run (--max-ms 1 000 000 000): the step
// that would pass it is named, however many steps follow, and the clock never overflows.
TEST(KeyScript, AScriptEndsWithinTheLongestRun) {
    // Ten waits of 100 000 000 ms add up to exactly the limit, which is still allowed.
    std::string ten_waits;
    for (int i = 0; i < 10; ++i) ten_waits += "wait:100000000 ";
    const KeyScriptResult longest = parse_key_script(ten_waits);
    ASSERT_TRUE(longest.ok()) << longest.error;
    EXPECT_EQ(longest.script.end, 1'000'000'000 * kMillisecond);
    // One wait may take the whole of it, as ten shorter ones do.
    for (const char* one_wait : {"wait:1000000000", "wait:999999940 a"}) {
        // In the second script the tap's release counts too: 999 999 940 + 60 is exactly the
        // limit.
        const KeyScriptResult whole = parse_key_script(one_wait);
        ASSERT_TRUE(whole.ok()) << one_wait << ": " << whole.error;
        EXPECT_EQ(whole.script.end, 1'000'000'000 * kMillisecond) << one_wait;
    }

    struct Case {
        std::string script;
        const char* message_part;
    };
    // The eleventh wait is the first to pass the limit, at 1 100 000 000 ms, so the check has to
    // be made at each step and not on the total of all hundred.
    std::string hundred_waits;
    for (int i = 0; i < 100; ++i) hundred_waits += "wait:100000000 ";
    // Which step is blamed depends on the order. After "a" the clock is at 60, so a wait of 999
    // 999 941 ends 1 ms too late and is named itself; put first, that wait fits and the tap after
    // it is named. The twenty-digit number is too large for 64 bits but must still be reported as
    // too long, while its negative is refused as not being a whole number of milliseconds.
    const Case cases[] = {
        {ten_waits + "a", "bad step 11 \"a\""},
        {ten_waits + "wait:1", "bad step 11 \"wait:1\""},
        {hundred_waits, "bad step 11 "},
        {hundred_waits + "Enter", "bad step 11 "},
        // A single wait past it, however long, is told so rather than called no number.
        {"wait:1000000001",
         "bad step 1 \"wait:1000000001\": the script would run past "
         "1000000000 ms"},
        {"a wait:999999941", "bad step 2 \"wait:999999941\": the script would run past"},
        {"wait:999999941 a", "bad step 2 \"a\": the script would run past"},
        {"wait:99999999999999999999",
         "bad step 1 \"wait:99999999999999999999\": the script "
         "would run past"},
        {"wait:-99999999999999999999", "wait needs a whole number of milliseconds"},
    };
    for (const Case& c : cases) {
        // The trace shows only the start of the script, as a hundred waits make 1500 characters.
        SCOPED_TRACE(c.script.substr(0, 40));
        const KeyScriptResult r = parse_key_script(c.script);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.message_part), std::string::npos) << r.error;
        EXPECT_TRUE(r.script.events.empty());
    }
}

}  // namespace
}  // namespace pc::host

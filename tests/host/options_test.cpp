/*
 * Tests the command line parser from argument list to result. A list ends as a run with filled
 * Options, as a request for help, or as an error with a message, and most tests here are tables of
 * lists with the outcome each must have. Accepted lists carry a check on the Options, refused ones
 * a text to look for in the message, and how strictly it is compared differs from test to test:
 * anywhere, at the start, or whole. Two tests walk option_help() instead, so that options added to
 * that table are covered without a new case.
 */
#include "host/core/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/option_help.h"

namespace pc::host {
namespace {

// Builds the argument list from braces at the call, so a case reads like a command line without
// the program name.
ParsedOptions parse(std::vector<std::string> args) {
    return parse_options(args);
}

// An empty list must already be a complete, runnable set of options. The sound card and printer
// port values are the same ones the machine configuration test expects from a default Options, so
// a changed default has to be changed in both places.
TEST(Options, DefaultsBuildTheStandardPcInFullScreen) {
    const ParsedOptions r = parse({});
    // The options are looked at only after a successful parse. On failure the parser's own message
    // is printed.
    ASSERT_EQ(r.action, ParsedOptions::Action::kRun) << r.error;
    const Options& o = r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    // 0 lies outside the 1-8 that --scale accepts, so it can only mean that no scale was given.
    EXPECT_EQ(o.scale, 0);
    EXPECT_EQ(o.scaling, ScalingMode::automatic);
    EXPECT_TRUE(o.keys.events.empty());
    EXPECT_TRUE(o.screenshots.empty());
    // An empty seed differs from a seed of 0, which is accepted as a value. Without one, the
    // machine configuration takes the host's clock.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.max_ms.has_value());
    EXPECT_FALSE(o.strict);
    EXPECT_TRUE(o.sb_present);
    EXPECT_EQ(o.sb_port, 0x220);
    EXPECT_EQ(o.sb_irq, 7);
    EXPECT_EQ(o.lpt1, 0x378);
    // 0 means that there is no such port, as the error text for --lpt2 also says.
    EXPECT_EQ(o.lpt2, 0);
    EXPECT_FALSE(o.mute);
    EXPECT_DOUBLE_EQ(o.volume, 1.0);
    EXPECT_FALSE(o.autoplay);
}

// One accepted command line and the check on the Options it gives. The check runs only once the
// parse has succeeded, so it need not test the action itself.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

// Values are given both as a separate argument and after an equals sign, and several cases sit
// right on a bound, such as --max-ms 1 or --volume 2, to show that the bounds themselves are
// allowed. Each check looks only at the fields its case is about, so a new field needs a case of
// its own.
TEST(Options, AcceptedArgumentLists) {
    const std::vector<GoodCase> cases = {
        {{"--window"}, [](const Options& o) { EXPECT_FALSE(o.fullscreen); }},
        {{"--window", "--fullscreen"}, [](const Options& o) { EXPECT_TRUE(o.fullscreen); }},
        {{"--window", "--scale", "3"},
         [](const Options& o) {
             EXPECT_FALSE(o.fullscreen);
             EXPECT_EQ(o.scale, 3);
         }},
        {{"--scale=2"},
         [](const Options& o) {
             EXPECT_TRUE(o.fullscreen);  // the size a window gets after Alt+Enter
             EXPECT_EQ(o.scale, 2);
         }},
        {{"--scaling", "integer"},
         [](const Options& o) { EXPECT_EQ(o.scaling, ScalingMode::integer); }},
        {{"--window", "--scaling=sharp"},
         [](const Options& o) { EXPECT_EQ(o.scaling, ScalingMode::sharp); }},
        {{"--scaling", "sharp", "--scale", "2"},
         [](const Options& o) {
             EXPECT_EQ(o.scaling, ScalingMode::sharp);
             EXPECT_EQ(o.scale, 2);
         }},
        {{"--scaling", "auto"},
         [](const Options& o) { EXPECT_EQ(o.scaling, ScalingMode::automatic); }},
        {{"--headless", "--max-ms", "10000"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             // max_ms is an optional. An empty one never equals a number, so this also proves that
             // the value was set.
             EXPECT_EQ(o.max_ms, 10000);
         }},
        {{"--seed", "1"}, [](const Options& o) { EXPECT_EQ(o.seed, 1); }},
        {{"--seed=1700000000"}, [](const Options& o) { EXPECT_EQ(o.seed, 1'700'000'000); }},
        {{"--screenshot", "2400:a.png", "--screenshot=100:dir/b.png"},
         [](const Options& o) {
             // The size is asserted before indexing. An ASSERT inside a lambda leaves only the
             // lambda, so the later cases still run.
             ASSERT_EQ(o.screenshots.size(), 2u);
             // The screenshots keep the order of the command line: the one at 2400 ms stays ahead
             // of the one at 100 ms. Code that wants them by time must sort them itself.
             EXPECT_EQ(o.screenshots[0].at, 2400 * kMillisecond);
             EXPECT_EQ(o.screenshots[0].path, "a.png");
             EXPECT_EQ(o.screenshots[1].at, 100 * kMillisecond);
             EXPECT_EQ(o.screenshots[1].path, "dir/b.png");
         }},
        {{"--screenshot", "1000000000:last.png"},  // the longest run --max-ms allows
         [](const Options& o) {
             ASSERT_EQ(o.screenshots.size(), 1u);
             EXPECT_EQ(o.screenshots[0].at, 1'000'000'000 * kMillisecond);
         }},
        {{"--screenshot", "0:c:\\x.png"},  // only the first colon separates
         [](const Options& o) {
             ASSERT_EQ(o.screenshots.size(), 1u);
             EXPECT_EQ(o.screenshots[0].at, 0);
             // The path is the rest of the value after the first colon, so a drive letter with its
             // own colon survives whole.
             EXPECT_EQ(o.screenshots[0].path, "c:\\x.png");
         }},
        {{"--keys", "wait:100 Enter"},
         [](const Options& o) {
             // The single step Enter makes two events, and the wait before it puts the first at
             // 100 ms. The wait makes no event of its own.
             ASSERT_EQ(o.keys.events.size(), 2u);
             EXPECT_EQ(o.keys.events[0].at, 100 * kMillisecond);
             EXPECT_EQ(o.keys.events[0].key.scan, 0x1C);
         }},
        {{"--log", "run.log", "--strict"},
         [](const Options& o) {
             EXPECT_EQ(o.log_path, "run.log");
             EXPECT_TRUE(o.strict);
         }},
        {{"--sb", "none"}, [](const Options& o) { EXPECT_FALSE(o.sb_present); }},
        {{"--sb-port", "240", "--sb-irq", "5"},
         [](const Options& o) {
             // Ports are read as hexadecimal even without a prefix, so "240" is 0x240, which is
             // 576, while the interrupt line is decimal.
             EXPECT_EQ(o.sb_port, 0x240);
             EXPECT_EQ(o.sb_irq, 5);
         }},
        {{"--sb-port=0x280", "--sb-irq=15"},
         [](const Options& o) {
             // The 0x prefix is allowed as well, and gives the same kind of number as the bare
             // digits.
             EXPECT_EQ(o.sb_port, 0x280);
             EXPECT_EQ(o.sb_irq, 15);
         }},
        {{"--lpt1", "278", "--lpt2", "3BC"},
         [](const Options& o) {
             EXPECT_EQ(o.lpt1, 0x278);
             EXPECT_EQ(o.lpt2, 0x3BC);
         }},
        {{"--lpt1", "0"}, [](const Options& o) { EXPECT_EQ(o.lpt1, 0); }},
        {{"--mute"},
         [](const Options& o) {
             // Muting is kept apart from the volume, which stays at its default of 1.0 and does
             // not drop to 0.
             EXPECT_TRUE(o.mute);
             EXPECT_DOUBLE_EQ(o.volume, 1.0);
         }},
        {{"--volume", "0.5"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.volume, 0.5); }},
        // A flag said twice says the same thing; the later of --window and --fullscreen wins.
        {{"--mute", "--strict", "--mute", "--strict"},
         [](const Options& o) {
             EXPECT_TRUE(o.mute);
             EXPECT_TRUE(o.strict);
         }},
        {{"--fullscreen", "--window"}, [](const Options& o) { EXPECT_FALSE(o.fullscreen); }},
        {{"--headless", "--mute", "--audio-out", "quiet.wav"},
         [](const Options& o) { EXPECT_TRUE(o.mute); }},
        {{"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0); }},
        // The latest seed whose clock the longest run cannot carry past 64 bits.
        {{"--seed", "9223372036853775807"},
         [](const Options& o) { EXPECT_EQ(o.seed, 9'223'372'036'853'775'807); }},
        {{"--sb-port", "210", "--lpt1", "FFFF", "--lpt2", "0x0"},
         [](const Options& o) {
             // 210 is the lowest port --sb-port takes and FFFF the highest for --lpt1. "0x0" still
             // means no port.
             EXPECT_EQ(o.sb_port, 0x210);
             EXPECT_EQ(o.lpt1, 0xFFFF);
             EXPECT_EQ(o.lpt2, 0);
         }},
        {{"--max-ms", "1", "--checkpoints", "1000000000"},
         [](const Options& o) {
             // The smallest run and the largest checkpoint interval are accepted together: an
             // interval longer than the run is no error.
             EXPECT_EQ(o.max_ms, 1);
             EXPECT_EQ(o.checkpoint_ms, 1'000'000'000);
         }},
        // One wait may be as long as the longest run.
        {{"--keys", "wait:200000000 Esc"},
         [](const Options& o) {
             ASSERT_EQ(o.keys.events.size(), 2u);
             EXPECT_EQ(o.keys.events[0].at, 200'000'000 * kMillisecond);
         }},
        {{"--volume", "2"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.volume, 2.0); }},
        {{"--volume", "0"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.volume, 0.0); }},
        {{"--headless", "--audio-out", "out.wav"},
         [](const Options& o) { EXPECT_EQ(o.audio_out, "out.wav"); }},
        {{"--autoplay"}, [](const Options& o) { EXPECT_TRUE(o.autoplay); }},
    };
    for (const GoodCase& c : cases) {
        // The joined arguments appear in a failure message, as the cases have no names.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ParsedOptions r = parse(c.args);
        // A refused list ends the whole test here, since its options would not be worth checking.
        ASSERT_EQ(r.action, ParsedOptions::Action::kRun) << r.error;
        c.check(r.options);
    }
}

// One refused command line and a part of its message. Several tests share this type, and each
// searches for the part anywhere in the error, so a short part such as "--scale" pins the option
// named but not the wording.
struct BadCase {
    std::vector<std::string> args;
    std::string message_part;  // the error must name what was wrong
};

// Covers unknown names, missing values, values of the wrong form and values just outside the
// bounds, such as 0 and 9 for the scale range 1-8. Where the exact wording matters, it is pinned
// by the later tests. This one asks only that the user can tell which argument was at fault.
TEST(Options, RejectedArgumentListsNameTheProblem) {
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "--bogus"},
        {{"extra"}, "extra"},
        {{"--scale"}, "--scale: missing value"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "9"}, "--scale"},
        {{"--scale", "2x"}, "--scale"},
        {{"--window=yes"}, "--window takes no value"},
        {{"--headless", "--window"}, "--headless"},
        {{"--headless", "--scale", "2"}, "--headless"},
        {{"--audio-out", "a.wav"}, "--headless"},
        {{"--seed", "-5"}, "--seed"},
        {{"--seed", "soon"}, "--seed"},
        {{"--help=foo"}, "--help takes no value"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--keys", "wait:1000000001"}, "the script would run past 1000000000 ms"},
        {{"--max-ms", "0"}, "--max-ms"},
        {{"--max-ms", "1.5"}, "--max-ms"},
        {{"--screenshot", "100"}, "--screenshot"},
        {{"--screenshot", "100:"}, "--screenshot"},
        {{"--screenshot", "x:a.png"}, "--screenshot"},
        {{"--screenshot", "-1:a.png"}, "--screenshot"},
        // Beyond the longest run, and far enough to overflow the virtual clock.
        {{"--screenshot", "1000000001:a.png"}, "--screenshot"},
        {{"--screenshot", "9999999999:y.png"}, "--screenshot"},
        {{"--screenshot", "99999999999999999:x.png"}, "--screenshot"},
        {{"--max-ms", "1000000001"}, "--max-ms"},
        {{"--checkpoints", "1000000001"}, "--checkpoints"},
        {{"--sb", "sb16"}, "--sb"},
        {{"--sb-port", "220h"}, "--sb-port"},
        {{"--sb-port", "225"}, "--sb-port"},
        {{"--sb-port", "300"}, "--sb-port"},
        {{"--sb-irq", "4"}, "--sb-irq"},
        {{"--sb-irq", "9"}, "--sb-irq"},
        {{"--sb-irq", "13"}, "--sb-irq"},
        {{"--lpt1", "10000"}, "--lpt1"},
        {{"--lpt2", "xyz"}, "--lpt2"},
        {{"--volume", "2.5"}, "--volume"},
        {{"--volume", "-0.1"}, "--volume"},
        {{"--volume", "nan"}, "--volume"},
        {{"--volume", "loud"}, "--volume"},
        {{"--keys", "wait:100 Bogus"}, "bad step 2 \"Bogus\""},
        {{"--log", ""}, "--log"},
    };
    for (const BadCase& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ParsedOptions r = parse(c.args);
        // EXPECT and not ASSERT, so one wrongly accepted list does not hide the results of the
        // others.
        EXPECT_EQ(r.action, ParsedOptions::Action::kError);
        EXPECT_NE(r.error.find(c.message_part), std::string::npos) << r.error;
    }
}

// Every option that takes no value refuses one in the same words, --help among them.
TEST(Options, EveryFlagRefusesAValueAlike) {
    // Counts the flags seen. Without it, a table with no flags would let the loop pass without
    // checking anything.
    int flags = 0;
    for (const OptionHelp& row : option_help()) {
        if (!row.argument.empty()) continue;
        ++flags;
        const std::string name(row.name);
        // An equals sign with nothing after it also counts as giving a value, so "--mute=" is
        // refused just like "--mute=1".
        for (const std::string& arg : {name + "=yes", name + "=", name + "=1"}) {
            SCOPED_TRACE(arg);
            const ParsedOptions r = parse({arg});
            EXPECT_EQ(r.action, ParsedOptions::Action::kError);
            EXPECT_EQ(r.error, name + " takes no value");
        }
    }
    EXPECT_GT(flags, 0) << "no option without a value was found";
}

// An option that takes one value is refused when it is given again, in either form, with
// both values named; --screenshot alone may be repeated.
TEST(Options, AnOptionOfOneValueGivenTwiceIsRefusedNamingBothValues) {
    // The cases mix the two ways of writing a value and put another option between the repeats.
    // Giving the same value twice is refused too: --seed 1 beside --seed=1 is still an error, not
    // a harmless repeat.
    const BadCase cases[] = {
        {{"--log", "a", "--log", "b"}, "--log is given twice (\"a\" and \"b\")"},
        {{"--seed=1", "--seed", "1"}, "--seed is given twice (\"1\" and \"1\")"},
        {{"--keys", "a", "--window", "--keys=b"}, "--keys is given twice (\"a\" and \"b\")"},
        {{"--sb", "none", "--sb=none"}, "--sb is given twice"},
        {{"--headless", "--audio-out", "a.wav", "--audio-out", "b.wav"},
         "--audio-out is given twice (\"a.wav\" and \"b.wav\")"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.message_part);
        const ParsedOptions r = parse(c.args);
        EXPECT_EQ(r.action, ParsedOptions::Action::kError);
        EXPECT_NE(r.error.find(c.message_part), std::string::npos) << r.error;
    }
    // Every option with a value that may not be repeated, given twice with its example.
    for (const OptionHelp& row : option_help()) {
        // Flags are skipped, as repeating one is allowed.
        if (row.argument.empty()) continue;
        const std::string name(row.name), example(row.example);
        SCOPED_TRACE(name);
        // --headless is there because --audio-out is refused without it. It also clashes with
        // --scale and --scaling, yet the error must still be the one about the repeat, so the
        // parser has to report a repeated option ahead of a clash between options.
        const ParsedOptions r = parse({"--headless", name, example, name, example});
        if (name == "--screenshot") {
            EXPECT_EQ(r.action, ParsedOptions::Action::kRun) << r.error;
            // Both entries are kept even though they have the same time and path. Nothing is
            // merged.
            EXPECT_EQ(r.options.screenshots.size(), 2u);
        } else {
            EXPECT_EQ(r.action, ParsedOptions::Action::kError);
            EXPECT_NE(r.error.find(name + " is given twice"), std::string::npos) << r.error;
        }
    }
}

// Options that mean nothing beside each other are refused together in either order, and
// the message names both.
TEST(Options, OptionsThatMeanNothingTogetherAreRefusedNamingBoth) {
    // The whole message is compared here, unlike in BadCase.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Options clash because they were given, not because of the values they leave: --sb-port 220
    // and --fullscreen only repeat defaults, yet are refused beside --sb none and --headless. The
    // parser must therefore remember which options were named. The message keeps the same order of
    // names whichever came first on the line.
    const Case cases[] = {
        {{"--sb", "none", "--sb-port", "220"}, "--sb-port is not used with --sb none"},
        {{"--sb-port=220", "--sb=none"}, "--sb-port is not used with --sb none"},
        {{"--sb", "none", "--sb-irq", "5"}, "--sb-irq is not used with --sb none"},
        {{"--mute", "--volume", "2"}, "--volume is not used with --mute"},
        {{"--volume=0", "--mute"}, "--volume is not used with --mute"},
        {{"--headless", "--window"}, "--window is not used with --headless"},
        {{"--fullscreen", "--headless"}, "--fullscreen is not used with --headless"},
        {{"--scale", "2", "--headless"}, "--scale is not used with --headless"},
        {{"--headless", "--scaling", "sharp"}, "--scaling is not used with --headless"},
        {{"--audio-out", "a.wav"}, "--audio-out is used only with --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ParsedOptions r = parse(c.args);
        EXPECT_EQ(r.action, ParsedOptions::Action::kError);
        EXPECT_EQ(r.error, c.message);
    }
}

// A number of the right form outside the option's bounds is told to be out of range, with
// the bounds; a value that is no number of the form is told what was expected.
TEST(Options, ANumberOutsideItsBoundsIsToldSoWithTheBounds) {
    // The largest seed is 1 000 000 below the largest signed 64-bit number, since the longest run
    // of 1 000 000 000 ms adds that many seconds. The twenty nines do not fit in 64 bits at all,
    // but must still be called out of range and not malformed. A minus sign makes -1 an
    // out-of-range scale, while -220 is no hexadecimal port and gets the other message.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--seed", "-1"}, "--seed: \"-1\" is out of range (0-9 223 372 036 853 775 807)"},
        {{"--seed", "9223372036853775808"}, "--seed: \"9223372036853775808\" is out of range"},
        {{"--seed", "99999999999999999999"}, "--seed: \"99999999999999999999\" is out of range"},
        {{"--seed", "soon"}, "--seed: expected seconds since 1970 (a whole number), got \"soon\""},
        {{"--scale", "9"}, "--scale: \"9\" is out of range (1-8)"},
        {{"--scale", "-1"}, "--scale: \"-1\" is out of range (1-8)"},
        {{"--scale", "2x"}, "--scale: expected a whole number 1-8, got \"2x\""},
        {{"--max-ms", "0"}, "--max-ms: \"0\" is out of range (1-1 000 000 000)"},
        {{"--checkpoints", "1000000001"},
         "--checkpoints: \"1000000001\" is out of range (1-1 000 000 000)"},
        {{"--max-ms", "1.5"},
         "--max-ms: expected a positive whole number of milliseconds, got \"1.5\""},
        {{"--screenshot", "1000000001:a.png"},
         "--screenshot: \"1000000001\" is out of range (0-1 000 000 000)"},
        {{"--screenshot", "-1:a.png"}, "--screenshot: \"-1\" is out of range"},
        {{"--sb-port", "225"}, "--sb-port: \"225\" is out of range (210-280 in steps of 10)"},
        {{"--sb-port", "200"}, "--sb-port: \"200\" is out of range (210-280 in steps of 10)"},
        {{"--sb-port", "-220"},
         "--sb-port: expected a hexadecimal port 210-280 in steps of 10, got \"-220\""},
        {{"--sb-irq", "4"}, "--sb-irq: \"4\" is not one of 2, 3, 5, 7, 10, 11, 12 or 15"},
        {{"--sb-irq", "five"},
         "--sb-irq: expected an interrupt line 2, 3, 5, 7, 10, 11, 12 or 15, got \"five\""},
        {{"--lpt1", "10000"}, "--lpt1: \"10000\" is out of range (0-FFFF)"},
        {{"--lpt2", "xyz"}, "--lpt2: expected a hexadecimal port address (0 = none), got \"xyz\""},
        {{"--volume", "2.5"}, "--volume: \"2.5\" is out of range (0-2)"},
        {{"--volume", "inf"}, "--volume: expected a number 0-2, got \"inf\""},
        {{"--sb", "sb16"}, "--sb: the only value is \"none\" (no Sound Blaster card)"},
        {{"--scaling", "smooth"}, "--scaling: \"smooth\" is not one of integer, sharp or auto"},
        {{"--scaling", "Sharp"}, "--scaling: \"Sharp\" is not one of integer, sharp or auto"},
        {{"--scaling="}, "--scaling: \"\" is not one of integer, sharp or auto"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const ParsedOptions r = parse(args);
        EXPECT_EQ(r.action, ParsedOptions::Action::kError);
        // rfind from position 0 matches only at the start, so a case may leave off the end of a
        // long message, such as the bounds, but not its beginning.
        EXPECT_EQ(r.error.rfind(message, 0), 0u) << r.error;
    }
}

// Control bytes of a bad value reach the terminal only as escapes, never raw.
TEST(Options, ErrorTextsShowControlBytesEscaped) {
    // The doubled backslashes make the expected text hold a visible \x1B of four characters, while
    // the argument holds the single byte. Option names, stray arguments and parts of a key script
    // are covered as well as plain values.
    const BadCase cases[] = {
        {{"--keys", "wait:100 \x1b[2J"}, "\"\\x1B[2J\""},
        {{"--keys", "Ctrl+\x07"}, "\\x07"},
        {{"--scale", "2\r"}, "\"2\\x0D\""},
        {{"--screenshot", "\x7f:a.png"}, "\"\\x7F:a.png\""},
        {{"--sb-port", "\t220"}, "\"\\x09220\""},
        {{"--\x1b"}, "\"--\\x1B\""},
        {{"\x1bx"}, "\"\\x1Bx\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.message_part);
        const ParsedOptions r = parse(c.args);
        // The loop below would pass on an empty message, so a list that was accepted must stop the
        // test here.
        ASSERT_EQ(r.action, ParsedOptions::Action::kError);
        EXPECT_NE(r.error.find(c.message_part), std::string::npos) << r.error;
        for (const char ch : r.error) {
            // Where char is signed, a byte of 0x80 or more would be negative and fail the test
            // against 0x20. The conversion keeps such bytes, which UTF-8 text uses, allowed.
            const auto byte = static_cast<unsigned char>(ch);
            // int{byte} prints the number. Streaming the byte itself would send the raw control
            // character to the terminal.
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "raw byte " << int{byte};
        }
    }
}

TEST(Options, HelpWinsOverEverythingAfterIt) {
    EXPECT_EQ(parse({"--help"}).action, ParsedOptions::Action::kHelp);
    // --bogus alone is an error, but behind --help it no longer matters. Valid options before
    // --help do not matter either.
    EXPECT_EQ(parse({"--window", "--help", "--bogus"}).action, ParsedOptions::Action::kHelp);
}

TEST(Options, UsageNamesEveryOption) {
    // The names are written out by hand and not taken from option_help(), so a row lost from that
    // table fails here. "--sb " ends in a blank because --sb-port and --sb-irq would otherwise
    // satisfy the search.
    const std::string text = usage("shooter");
    EXPECT_EQ(text.rfind("Usage: shooter", 0), 0u);
    for (const char* name :
         {"--window",     "--fullscreen", "--scale", "--scaling", "--headless", "--keys",
          "--screenshot", "--log",        "--seed",  "--max-ms",  "--strict",   "--sb ",
          "--sb-port",    "--sb-irq",     "--lpt1",  "--lpt2",    "--mute",     "--volume",
          "--audio-out",  "--autoplay",   "--help"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace pc::host

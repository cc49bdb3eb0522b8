/*
 * Checks the option table against the code that relies on it. Rows from option_help() are fed to
 * the parser with their own example values, the exit status rows are compared with the front end's
 * constants, and the rendered help is read back line by line to check its layout. The remaining
 * tests pin the texts built from the parser's bounds in both languages. A row added to the table
 * is therefore tested without a change here, while a new exit status must also be added to the set
 * below.
 */
#include "host/core/option_help.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/native/run_program.h"

namespace pc::host {
namespace {

// Taking a vector lets the tests pass a braced list such as {name + "=1"}.
ParsedOptions parse(std::vector<std::string> args) {
    return parse_options(args);
}

// The parser and the descriptions share one list of names: each described option is
// accepted with its example value, wants its value when it takes one and refuses one when
// it does not, and no name is described twice.
TEST(OptionHelp, EveryDescribedOptionIsOneTheParserTakesAsDescribed) {
    std::set<std::string> names;
    for (const OptionHelp& o : option_help()) {
        const std::string name(o.name);
        SCOPED_TRACE(name);
        // insert() gives false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(name).second) << "described twice";
        EXPECT_FALSE(o.summary.empty());
        EXPECT_FALSE(o.polish.empty());
        // --help ends in kHelp and not kRun, so the acceptance check further down would fail for
        // it.
        if (name == "--help") {
            EXPECT_EQ(parse({name}).action, ParsedOptions::Action::kHelp);
            EXPECT_EQ(parse({name + "=1"}).error, "--help takes no value");
            continue;
        }
        std::vector<std::string> args = {name};
        if (!o.argument.empty()) args.emplace_back(o.example);
        // Some options belong to the window, some to a headless run.
        std::vector<std::string> headless = args;
        // The option is tried alone and after --headless, and one success is enough: --audio-out
        // runs only in the second form, --scale only in the first.
        headless.insert(headless.begin(), "--headless");
        const bool accepted = parse(args).action == ParsedOptions::Action::kRun ||
                              parse(headless).action == ParsedOptions::Action::kRun;
        EXPECT_TRUE(accepted) << parse(args).error << " / " << parse(headless).error;
        if (o.argument.empty()) {
            // For a flag, "=1" must be refused. For an option with an argument, the bare name must
            // be.
            EXPECT_NE(parse({name + "=1"}).error.find("takes no value"), std::string::npos);
        } else {
            EXPECT_NE(parse({name}).error.find("missing value"), std::string::npos);
        }
    }
    EXPECT_NE(parse({"--not-described"}).error.find("unknown option"), std::string::npos);
}

TEST(OptionHelp, TheExitStatusesDescribedAreTheOnesTheFrontEndGives) {
    std::set<int> described;
    for (const ExitStatusHelp& s : exit_status_help()) {
        EXPECT_FALSE(s.english.empty());
        EXPECT_FALSE(s.polish.empty());
        // Rows marked kOwnStatus stand for no fixed number, so they stay out of the comparison.
        if (s.status != kOwnStatus) described.insert(s.status);
    }
    // The sets must be equal, so a status that is described but not listed here fails just like
    // one listed but not described.
    const std::set<int> given = {0,           kExitHostError, kExitBadOptions,
                                 kExitStrict, kExitInternal,  kExitTimeLimit};
    EXPECT_EQ(described, given);
}

TEST(OptionHelp, HelpTextListsEveryOptionAndStatusInColumnsWithinTheWidth) {
    const std::string text = help_text("hurdles");
    EXPECT_EQ(text.rfind("Usage: hurdles [options]\n", 0), 0u);
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> starts;
    while (std::getline(lines, line)) {
        // size() counts bytes, so a character of several UTF-8 bytes uses up more than one of the
        // 79.
        EXPECT_LE(line.size(), 79u) << line;
        EXPECT_EQ(line.find('`'), std::string::npos) << line;
        EXPECT_EQ(line.find("\xC2\xA0"), std::string::npos) << "a no-break space left: " << line;
        // An option line starts with two spaces and dashes. Its synopsis runs from column 2 to the
        // next pair of spaces, and the summary must start at column 24. A synopsis must therefore
        // hold no double space itself.
        if (line.rfind("  --", 0) == 0) {
            starts.insert(line.substr(2, line.find("  ", 2) - 2));
            EXPECT_EQ(line.find_first_not_of(' ', line.find("  ", 2)), 24u) << line;
        } else if (line.rfind("    ", 0) == 0 && line.find_first_not_of(' ') != 12) {
            EXPECT_EQ(line.find_first_not_of(' '), 24u) << "continuation: " << line;
        }
    }
    // The synopsis must match what was cut from the line exactly, not just be part of it.
    for (const OptionHelp& o : option_help()) EXPECT_TRUE(starts.count(option_synopsis(o)));
    for (const ExitStatusHelp& s : exit_status_help())
        EXPECT_NE(text.find("\n  " + status_label(s.status) + " "), std::string::npos) << s.status;
    // Words joined by a no-break space stay on one line.
    EXPECT_NE(text.find("48 000 Hz"), std::string::npos);
    EXPECT_EQ(usage("hurdles"), text);
}

// The bounds that the parser keeps are the ones the texts give, in both languages.
TEST(OptionHelp, RangesAreWrittenFromTheBoundsInEnglishAndPolish) {
    struct Case {
        const char* option;
        const char* english;
        const char* polish;
    };
    const Case cases[] = {
        {"--scale", "1-8", "1\u20138"},
        {"--sb-port", "210-280 in steps of 10", "210\u2013280 co 10"},
        {"--lpt1", "0-FFFF", "0\u2013FFFF"},
        {"--sb-irq", "2, 3, 5, 7, 10, 11, 12 or 15", "2, 3, 5, 7, 10, 11, 12 lub 15"},
        {"--scaling", "integer, sharp or auto", "integer, sharp lub auto"},
        {"--volume", "0-2", "0\u20132"},
        {"--max-ms", "1-1\u00a0000\u00a0000\u00a0000", "1\u20131\u00a0000\u00a0000\u00a0000"},
        {"--screenshot", "0-1\u00a0000\u00a0000\u00a0000", "0\u20131\u00a0000\u00a0000\u00a0000"},
        {"--log", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const OptionHelp* o = find_option(c.option);
        // Stops here on an unknown name, as the next lines dereference the pointer.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(range_text(*o, HelpLanguage::kEnglish), c.english);
        EXPECT_EQ(range_text(*o, HelpLanguage::kPolish), c.polish);
    }
    EXPECT_EQ(find_option("--no-such-option"), nullptr);
    EXPECT_EQ(option_summary(*find_option("--sb-irq")),
              "Sound Blaster interrupt line (2, 3, 5, 7, 10, 11, 12 or 15; default 7)");
    EXPECT_NE(option_polish(*find_option("--scale")).find("razy N (1\u20138; domyślnie"),
              std::string::npos);
    EXPECT_EQ(option_details(*find_option("--max-ms")),
              "Virtual times go up to 1\u00a0000\u00a0000\u00a0000\u00a0ms.");
    EXPECT_EQ(option_expected(*find_option("--sb-port")),
              "a hexadecimal port 210-280 in steps of 10");
    // No text keeps a placeholder that was not written out.
    for (const OptionHelp& o : option_help()) {
        SCOPED_TRACE(o.name);
        // Both languages and the expected-value text are searched for an opening brace, the mark
        // of a placeholder.
        for (const std::string& text :
             {option_summary(o), option_details(o), option_polish(o), option_expected(o)})
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
    }
}

TEST(OptionHelp, PlainTextDropsOnlyTheCodeMarks) {
    EXPECT_EQ(plain_text("not with `--window` or `--scale`"), "not with --window or --scale");
    EXPECT_EQ(plain_text("no marks"), "no marks");
}

}  // namespace
}  // namespace pc::host

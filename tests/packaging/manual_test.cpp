// The manual pages and the generated option tables: roff and Markdown escaping, the regions
// of a document that are written afresh, and the pages of the three games in both languages.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/option_help.h"
#include "tools/manual/game_pages.h"
#include "tools/manual/manual_page.h"
#include "tools/manual/markup.h"
#include "tools/manual/option_tables.h"

namespace manual {
namespace {

// Splits at newlines with getline, so a final newline adds no empty element: "a\nb\n" and "a\nb"
// both give two lines, and empty text gives none. The row counts below rely on this.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ManualMarkup, RoffTextKeepsTheFormatterFromReadingTheTextAsRequests) {
    struct Case {
        const char* text;
        const char* roff;
    };
    // A dot or quote opening a line marks a roff request, so the zero-width \& goes before it. In
    // backticks the text turns bold and its hyphens become \-, while the hyphen of "16-bit" stays
    // as it is. A no-break space becomes an escaped space.
    const Case cases[] = {
        {"plain words", "plain words"},
        {".starts with a dot", "\\&.starts with a dot"},
        {"'starts with a quote", "\\&'starts with a quote"},
        {"a back\\slash", "a back\\eslash"},
        {"16-bit, not with `--window`", "16-bit, not with \\fB\\%\\-\\-window\\fR"},
        {"48\u00a0000\u00a0Hz", "48\\ 000\\ Hz"},
    };
    for (const Case& c : cases) EXPECT_EQ(roff_text(c.text), c.roff) << c.text;
    // A command line gets its hyphens escaped but no font change, and its double quotes stay.
    EXPECT_EQ(roff_command("hurdles --keys \"wait:1 Esc\""), "hurdles \\-\\-keys \"wait:1 Esc\"");
}

TEST(ManualMarkup, MarkdownCellsEscapeTheColumnBar) {
    // The bar inside the code span is escaped too, because a Markdown table splits its cells
    // before it reads code spans.
    EXPECT_EQ(markdown_cell("a | b and `x|y`"), "a \\| b and `x\\|y`");
    EXPECT_EQ(markdown_cell("48\u00a0000"), "48 000");
    EXPECT_EQ(sentence("full screen"), "Full screen.");
    // Text that opens with a code span keeps its first character, and a full stop already there is
    // not doubled.
    EXPECT_EQ(sentence("`--strict` found it."), "`--strict` found it.");
}

TEST(OptionTables, GeneratedRegionsAreWrittenAfreshAndTheRestIsKept) {
    // One region holds stale rows and the other is empty, so both replacing and filling are tried.
    // The last line has no newline, which shows that none is added.
    const std::string text =
        "# Title\n\n<!-- generated: options, polish -->\n| old | table |\n"
        "<!-- end of generated -->\ntext between\n<!-- generated: exit statuses, english -->\n"
        "<!-- end of generated -->\nlast line";
    const std::string fresh = with_tables(text, "doc.md");
    // The marker lines survive along with the text around them, so the next run can find the same
    // regions.
    EXPECT_EQ(fresh, "# Title\n\n<!-- generated: options, polish -->\n" +
                         options_table(Language::kPolish) +
                         "<!-- end of generated -->\ntext between\n"
                         "<!-- generated: exit statuses, english -->\n" +
                         exit_status_table(Language::kEnglish) +
                         "<!-- end of generated -->\nlast line");
    EXPECT_EQ(with_tables(fresh, "doc.md"), fresh) << "writing again changes nothing";
    EXPECT_EQ(with_tables("no tables\n", "doc.md"), "no tables\n");
}

TEST(OptionTables, AnUnknownOrUnclosedRegionIsRefusedNamingItsLine) {
    try {
        with_tables("a\n<!-- generated: options, french -->\n<!-- end of generated -->\n", "x.md");
        // FAIL() records the failure and returns from the test, so the second case below is then
        // not run.
        FAIL() << "an unknown table was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("x.md:2"), std::string::npos) << e.what();
    }
    try {
        with_tables("<!-- generated: options, english -->\n| a |\n", "y.md");
        FAIL() << "an unclosed region was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("y.md:1"), std::string::npos) << e.what();
    }
}

TEST(OptionTables, EveryOptionAndStatusHasItsRowInBothLanguages) {
    for (const Language language : {Language::kEnglish, Language::kPolish}) {
        const std::vector<std::string> rows = lines_of(options_table(language));
        // The two extra rows are the table's heading and its separator. This has to be an ASSERT,
        // since the loop indexes rows[i + 2].
        ASSERT_EQ(rows.size(), pc::host::option_help().size() + 2);
        for (std::size_t i = 0; i < pc::host::option_help().size(); ++i)
            EXPECT_EQ(
                rows[i + 2].rfind(
                    "| `" + pc::host::option_synopsis(pc::host::option_help()[i]) + "` | ", 0),
                0u)
                << rows[i + 2];
        EXPECT_EQ(lines_of(exit_status_table(language)).size(),
                  pc::host::exit_status_help().size() + 2);
    }
}

TEST(ManualPages, EachGamesPageHasItsSectionsOptionsAndStatusesInBothLanguages) {
    const Release release{"pakiet", "1.2.3", "2026-12-21"};
    // The last entry is the roff comment, which also starts with a dot.
    const std::set<std::string> requests = {".TH", ".SH", ".SS", ".TP", ".PP", ".RS", ".RE",
                                            ".nf", ".fi", ".B",  ".RI", ".BR", ".nh", ".\\\""};
    ASSERT_EQ(game_pages().size(), 3u);
    for (const GamePage& page : game_pages())
        for (const Language language : {Language::kEnglish, Language::kPolish}) {
            const std::string program(page.program);
            SCOPED_TRACE(program + (language == Language::kEnglish ? " (en)" : " (pl)"));
            const std::string text = manual_page(page, language, release);
            const std::vector<std::string> lines = lines_of(text);
            // Stops the test here on a short page, before lines[1] is read.
            ASSERT_GT(lines.size(), 10u);
            // The title line, then the NAME line that whatis reads: "name \- description".
            std::string upper;
            // This shift is right only for the letters a to z, so a program name with a digit or
            // hyphen would need other handling.
            for (const char c : program) upper += static_cast<char>(c - 'a' + 'A');
            EXPECT_EQ(lines[1].rfind(".TH " + upper + " 6 2026-12-21 \"pakiet 1.2.3\" ", 0), 0u);
            const std::string name_heading =
                language == Language::kEnglish ? ".SH NAME" : ".SH NAZWA";
            // Without a match the loop stops at the last line, so the ASSERT below catches a
            // missing heading as well as one with nothing after it.
            std::size_t at = 0;
            while (at + 1 < lines.size() && lines[at] != name_heading) ++at;
            ASSERT_LT(at + 1, lines.size()) << "no " << name_heading;
            EXPECT_EQ(lines[at + 1].rfind(program + " \\- " + std::string(page.title) + ", ", 0),
                      0u)
                << lines[at + 1];
            // Every line that starts like a request is one of the requests the writer uses.
            for (const std::string& line : lines) {
                // For a request without arguments find gives npos and substr takes the whole line,
                // as with ".nf". A line starting with a quote fails, as no entry in the set does.
                if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
                    EXPECT_TRUE(requests.count(line.substr(0, line.find(' '))))
                        << "text read as a request: " << line;
                }
            }
            for (const pc::host::OptionHelp& o : pc::host::option_help())
                EXPECT_NE(text.find(".TP\n" + roff_bold(o.name)), std::string::npos) << o.name;
            for (const pc::host::ExitStatusHelp& s : pc::host::exit_status_help()) {
                const std::string label = language == Language::kEnglish
                                              ? pc::host::status_label(s.status)
                                              : pc::host::status_label_polish(s.status);
                // The newline after the label makes it fill its line, so the start of a longer
                // label does not count.
                EXPECT_NE(text.find(".TP\n" + label + "\n"), std::string::npos) << label;
            }
            EXPECT_EQ(text.find("PROGRAM"), std::string::npos) << "a placeholder left";
            for (const GamePage& other : game_pages()) {
                // Each page must refer to the other two games; a reference to itself is not
                // checked.
                if (other.program != page.program) {
                    EXPECT_NE(text.find(".BR " + std::string(other.program) + " (6)"),
                              std::string::npos);
                }
            }
        }
}

}  // namespace
}  // namespace manual

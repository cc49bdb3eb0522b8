// The platform options and the exit statuses, in English and in Polish: the one place they
// are defined. Each option's row says what kind of value it takes, its bounds and the field
// of Options it sets; the parser (options.cpp) reads its options from these rows, its
// error messages name their bounds, the --help text is formatted from them at run time, and
// tools/manual writes the manual pages and the option tables of README.md and docs/host.md
// from them, so that none of these can tell a different story.
//
// Texts may mark a literal word as `code` (backquotes): bold in a manual page, code in
// Markdown, plain in --help. "{range}" in a text stands for the option's bounds written out
// ("1-8", "210-280 in steps of 10"; "1–8", "210–280 co 10" in Polish) and "{high}" for its
// upper bound ("1 000 000 000").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/core/key_script.h"
#include "host/core/options.h"

namespace pc::host {

enum class OptionGroup { kFrontEnd, kScriptedRuns, kThePc, kSound, kHelp };

enum class OptionKind {
    kFlag,       // no value: sets its field to `sets`
    kWord,       // the one word of `argument` ("none"): sets its field to `sets`
    kWhole,      // a decimal whole number within low-high
    kHex,        // a hexadecimal whole number (0x may go first) within low-high, in steps
    kChoice,     // one of the whole numbers of `choices`
    kWords,      // one of the words of `words`: sets its field to the word's place among them
    kReal,       // a number within low-high
    kText,       // a text that is not empty
    kKeyScript,  // a --keys script
    kTimedFile,  // MS:FILE, MS a whole number of milliseconds within low-high
    kHelp,       // no value: the --help text instead of a run
};

// The field of Options that an option sets.
using OptionField = std::variant<std::monostate, bool Options::*, int Options::*,
                                 std::uint16_t Options::*, std::optional<std::int64_t> Options::*,
                                 double Options::*, std::string Options::*, KeyScript Options::*,
                                 std::vector<ScreenshotRequest> Options::*, ScalingMode Options::*>;

struct OptionHelp {
    std::string_view name;           // "--scale"
    std::string_view argument = {};  // "N", "none"; empty when the option takes no value
    OptionGroup group;
    OptionKind kind;
    OptionField field = {};
    bool sets = true;                              // kFlag, kWord: the value the bool field gets
    std::int64_t low = 0, high = 0, step = 1;      // kWhole, kHex, kReal, kTimedFile
    std::span<const std::int64_t> choices = {};    // kChoice
    std::span<const std::string_view> words = {};  // kWords, in the order of the field's values
    bool repeatable = false;                       // a value option that may be given several times
    // What a value of the wrong form is told to be, English: "a whole number {range}".
    std::string_view expected = {};
    // Options that mean nothing beside this one (each is refused with it), and the option
    // this one is used with.
    std::span<const std::string_view> excludes = {};
    std::string_view needs = {};
    std::string_view summary = {};  // English, short: the --help line and the first sentence
    std::string_view details = {};  // English, what else a reader of the manual needs; may be ""
    std::string_view polish = {};   // Polish: the whole description
    std::string_view example = {};  // a value that the parser accepts ("" for no value)
};

struct ExitStatusHelp {
    int status;  // kOwnStatus: whatever the program itself ended with
    std::string_view english;
    std::string_view polish;
};
inline constexpr int kOwnStatus = -1;

enum class HelpLanguage { kEnglish, kPolish };

// Every option, in the order of the --help text.
std::span<const OptionHelp> option_help();
// Every exit status the front end gives, the program's own first.
std::span<const ExitStatusHelp> exit_status_help();

// The row of `name` ("--scale"), or nullptr.
const OptionHelp* find_option(std::string_view name);
// Whether the option is followed by a value.
bool takes_value(const OptionHelp& option);

// The option's bounds written out for a reader: "1-8", "210-280 in steps of 10",
// "2, 3, 5 or 7", "0-1 000 000 000" (no-break spaces between the groups of digits); in
// Polish "1–8", "210–280 co 10", "2, 3, 5 lub 7". Empty for an option without bounds.
std::string range_text(const OptionHelp& option, HelpLanguage language);

// The option's texts with {range} and {high} written out.
std::string option_summary(const OptionHelp& option);
std::string option_details(const OptionHelp& option);
std::string option_polish(const OptionHelp& option);
std::string option_expected(const OptionHelp& option);

// The heading of a group in the --help text and the English manual ("Front end"), and in the
// Polish one ("Obraz").
std::string_view group_title(OptionGroup group);
std::string_view group_title_polish(OptionGroup group);

// The status column: "124"; "its own" / "własny" for kOwnStatus.
std::string status_label(int status);
std::string status_label_polish(int status);

// "--scale N", "--sb none", "--window".
std::string option_synopsis(const OptionHelp& option);

// The --help text of `program`: its usage line, the options in their groups with their
// summaries wrapped to 79 columns, and the exit statuses.
std::string help_text(std::string_view program);

// `text` without its `code` marks.
std::string plain_text(std::string_view text);

// `text` with its no-break spaces made plain, for a terminal.
std::string with_plain_spaces(std::string_view text);

}  // namespace pc::host

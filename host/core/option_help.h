// What the platform options and the exit statuses mean, in English and in Polish: the one
// place they are described. The --help text is formatted from these tables at run time,
// and tools/manual writes the manual pages and the option tables of README.md and
// docs/host.md from them, so that none of these can tell a different story. The option
// parser (options.cpp) takes the option names and whether they take a value from here too.
//
// Texts may mark a literal word as `code` (backquotes): bold in a manual page, code in
// Markdown, plain in --help.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pc::host {

enum class OptionGroup { kFrontEnd, kScriptedRuns, kThePc, kSound, kHelp };

struct OptionHelp {
    std::string_view name;      // "--scale"
    std::string_view argument;  // "N", "none"; empty when the option takes no value
    OptionGroup group;
    std::string_view summary;  // English, short: the --help line and the first sentence
    std::string_view details;  // English, what else a reader of the manual needs; may be ""
    std::string_view polish;   // Polish: the whole description
    std::string_view example;  // a value that the parser accepts ("" for no value)
};

struct ExitStatusHelp {
    int status;  // kOwnStatus: whatever the program itself ended with
    std::string_view english;
    std::string_view polish;
};
inline constexpr int kOwnStatus = -1;

// Every option, in the order of the --help text.
std::span<const OptionHelp> option_help();
// Every exit status the front end gives, the program's own first.
std::span<const ExitStatusHelp> exit_status_help();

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

}  // namespace pc::host

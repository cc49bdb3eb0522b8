// The texts of the descriptions (plain words, `code` marks, no-break spaces) written out as
// the source of a manual page (man(7) macros) and as Markdown table cells.
#pragma once

#include <string>
#include <string_view>

namespace manual {

// `text` as roff body text: `code` in bold with its hyphens as minus signs, backslashes
// escaped, no-break spaces unbreakable, and a line that would begin with a control
// character ('.' or '\'') guarded. The text must be one line.
std::string roff_text(std::string_view text);

// `literal` in bold, never hyphenated, every hyphen a minus sign ("\fB\%\-\-scale\fR").
std::string roff_bold(std::string_view literal);

// A command line as roff text: every hyphen a minus sign, backslashes escaped, no fonts.
std::string roff_command(std::string_view command);

// `text` in a Markdown table cell: `code` kept, '|' escaped, no-break spaces plain.
std::string markdown_cell(std::string_view text);

// `text` with its first letter a capital (ASCII letters only; `code` is left as it is).
std::string capitalised(std::string_view text);

// `phrase` as a sentence: a capital first and a full stop at the end, unless it has one.
std::string sentence(std::string_view phrase);

}  // namespace manual

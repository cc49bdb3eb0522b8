// The option and exit-status tables of README.md and docs/host.md, in Markdown, from the
// platform's descriptions. A file asks for a table with a line
//
//   <!-- generated: options, polish -->
//
// (options or exit statuses; english or polish); everything from there to the next line
// "<!-- end of generated -->" is the table, and is written again by with_tables.
#pragma once

#include <string>
#include <string_view>

#include "tools/manual/game_pages.h"

namespace manual {

std::string options_table(Language language);
std::string exit_status_table(Language language);

// `text` with every generated region written afresh; throws std::runtime_error naming
// `source` and the line when a region is not closed or asks for an unknown table.
std::string with_tables(std::string_view text, std::string_view source);

}  // namespace manual

// The manual page (section 6, man(7) macros) of one game in one language: NAME, SYNOPSIS,
// DESCRIPTION, KEYS, OPTIONS and EXIT STATUS from the platform's descriptions, FILES,
// EXAMPLE and SEE ALSO.
#pragma once

#include <string>
#include <string_view>

#include "tools/manual/game_pages.h"

namespace manual {

struct Release {
    std::string_view package;  // "migotki-i-przyjaciele"
    std::string_view version;  // "1.0.0"
    std::string_view date;     // "2026-12-21"
};

std::string manual_page(const GamePage& page, Language language, const Release& release);

}  // namespace manual

// znaczek (crates): reads the emblem and the 8x14 font again, then writes the credits
// block under the heading "OPRACOWALI:", lines 12 rows apart from row 418.
#include "common/variant.h"

#if defined(PC_VARIANT_CRATES)

#include "common/credits.h"
#include "common/data_files.h"
#include "common/text.h"
#include "common/write_modes.h"
#include "platform/data_file_error.h"

void znaczek() {
    pc::DataProblems problems;
    wczytaj_z_bin(problems);
    wczytaj_fontm(problems);
    stop_if_any(problems);

    constexpr int kColumn = 9;
    tryb3(11);
    napis(kColumn, 418, "               OPRACOWALI:");
    for (int i = 0; i < 4; ++i) napis(kColumn, 430 + 12 * i, kCreditsLines[i]);
}

#endif

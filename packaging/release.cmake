# The release that the Debian package, the manual pages, the AppStream files and the
# package's changelog name, and the names the installed files go by. Included by
# packaging/CMakeLists.txt and tests/packaging/CMakeLists.txt.

set(PC_PACKAGE_NAME migotki-i-przyjaciele)
set(PC_RELEASE_VERSION 1.0.0)
set(PC_RELEASE_DATE 2026-12-21)
set(PC_RELEASE_NOTES_EN
    "The three games shooter (MIGOTKI), hurdles (HOPLA) and crates (PLAMOTY DROBATY STRZAMKI), \
installed with menu entries, icons and manual pages.")
set(PC_RELEASE_NOTES_PL
    "Trzy gry: shooter (MIGOTKI), hurdles (HOPLA) i crates (PLAMOTY DROBATY STRZAMKI), \
instalowane z pozycjami menu, ikonami i stronami podręcznika.")

# The licence of the project's own code and art, as an SPDX expression, and of the fonts
# rendered into its data files (tools/font: Andika and Terminus, both SIL OFL 1.1).
set(PC_PROJECT_LICENSE "GPL-3.0-or-later")
set(PC_FONT_LICENSE "OFL-1.1")

set(PC_APP_ID_PREFIX pl.migotki
    CACHE STRING "Reverse-DNS prefix of the desktop entries, icons and AppStream components")
set(PC_PACKAGE_MAINTAINER "MIGOTKI i przyjaciele <migotki@example.org>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")
# AppStream wants web addresses for screenshots: the metainfo files name each one by its
# path in the repository (docs/screenshots/...) under this address.
set(PC_SCREENSHOT_BASE_URL "https://migotki.example.org/"
    CACHE STRING "Web address at which the repository's files are published (ends in /)")

set(PC_GAMES shooter hurdles crates)

# PC_RELEASE_DATE as the Debian changelog writes it: "Mon, 21 Dec 2026 00:00:00 +0000".
function(pc_rfc2822_date iso_date out)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${iso_date}")
  if(NOT CMAKE_MATCH_0)
    message(FATAL_ERROR "release date \"${iso_date}\" is not YYYY-MM-DD")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "1${CMAKE_MATCH_2} - 100")
  math(EXPR d "1${CMAKE_MATCH_3} - 100")
  # Sakamoto's day of the week: 0 = Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR i "${m} - 1")
  list(GET offsets ${i} t)
  math(EXPR w "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${t} + ${d}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${w} day)
  list(GET months ${i} month)
  set(${out} "${day}, ${CMAKE_MATCH_3} ${month} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

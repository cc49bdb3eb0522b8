# The host's sources room by room, the one list that the native build (host/CMakeLists.txt)
# and the web build (host/web/CMakeLists.txt) both take:
#   core/      the portable core: options, the run, key scripts, checkpoints, the display
#              frame, screenshots; no SDL, no wall clock
#   headless/  the headless front end
#   window/    the window front end (SDL2 and Xlib, looked up when it opens)
#   native/    the native programs' entry, which picks the window or the headless front end
#   web/       the web front end: its C++ (the portable part below is also built natively,
#              for its tests) and, in web/page/, the page
set(PC_HOST_DIR ${CMAKE_CURRENT_LIST_DIR})

file(GLOB PC_HOST_CORE_SOURCES CONFIGURE_DEPENDS ${PC_HOST_DIR}/core/*.cpp)
# The core's PNG files need libpng, which the web build does without.
set(PC_HOST_PNG_SOURCES ${PC_HOST_DIR}/core/png_reader.cpp ${PC_HOST_DIR}/core/png_writer.cpp
                        ${PC_HOST_DIR}/core/screenshots.cpp)
list(REMOVE_ITEM PC_HOST_CORE_SOURCES ${PC_HOST_PNG_SOURCES})

file(GLOB PC_HOST_HEADLESS_SOURCES CONFIGURE_DEPENDS ${PC_HOST_DIR}/headless/*.cpp)
file(GLOB PC_HOST_WINDOW_SOURCES CONFIGURE_DEPENDS ${PC_HOST_DIR}/window/*.cpp)
file(GLOB PC_HOST_NATIVE_SOURCES CONFIGURE_DEPENDS ${PC_HOST_DIR}/native/*.cpp)

# The web front end's parts that need no browser: the page's key codes, its key presses
# and its pacer.
set(PC_HOST_PAGE_SOURCES ${PC_HOST_DIR}/web/dom_key_codes.cpp ${PC_HOST_DIR}/web/page_keys.cpp
                         ${PC_HOST_DIR}/web/page_pacer.cpp)
# The rest of it, which only Emscripten builds (the programs' web mains apart).
file(GLOB PC_HOST_WEB_SOURCES CONFIGURE_DEPENDS ${PC_HOST_DIR}/web/*.cpp)
list(FILTER PC_HOST_WEB_SOURCES EXCLUDE REGEX "_main\\.cpp$")
list(REMOVE_ITEM PC_HOST_WEB_SOURCES ${PC_HOST_PAGE_SOURCES})

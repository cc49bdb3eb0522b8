# Run while installing (from install(CODE)): writes the desktop entry PC_APP_ID.desktop
# from the template PC_DESKTOP_TEMPLATE, with the prefix of this installation in its Exec,
# TryExec and Path. It writes straight to its place, so that installations running at the
# same time (a staged one, cpack's) share no file of the build tree.
set(PC_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
file(READ "${PC_DESKTOP_TEMPLATE}" entry)
string(CONFIGURE "${entry}" entry @ONLY)
set(installed "${CMAKE_INSTALL_PREFIX}/share/applications/${PC_APP_ID}.desktop")
set(destination "$ENV{DESTDIR}${installed}")
message(STATUS "Installing: ${destination}")
file(WRITE "${destination}" "${entry}")
file(CHMOD "${destination}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")

# SPDX-License-Identifier: MIT
# Runs at install time (cmake --install, cpack), when the prefix is known: writes the desktop
# entry with the program's installed path and installs it. A bare "zorvanti" would need the
# bin folder on the desktop's PATH, which ~/.local/bin or /opt/... often is not.

if(IS_ABSOLUTE "${ZORVANTI_BINDIR}")
  set(program "${ZORVANTI_BINDIR}/zorvanti")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${ZORVANTI_BINDIR}/zorvanti")
endif()

# Exec's quoting: a path with a reserved character goes in double quotes, with ", `, $ and \
# escaped; % is doubled; then the whole value is an escaped string, where \ is doubled again.
set(exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" ZORVANTI_EXEC "${exec}")

# One staging folder per destination, so that installs into different places can run at once.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${ZORVANTI_STAGING}/${destination}/${ZORVANTI_APP_ID}.desktop")
configure_file("${ZORVANTI_DESKTOP_TEMPLATE}" "${entry}" @ONLY)

if(IS_ABSOLUTE "${ZORVANTI_DATADIR}")
  set(applications "${ZORVANTI_DATADIR}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${ZORVANTI_DATADIR}/applications")
endif()
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${entry}")

# SPDX-License-Identifier: MIT
# cpack -G DEB, then the package: its name, version and architecture, a dependency for every
# library the program links, the faces it recommends, the same tree as an install into /usr, and
# lintian's verdict.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=... -DVERSION=... -DWM_CLASS=...
#         -DHARDENED=ON|OFF -DCPACK=... -P CheckDeb.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstalledTree.cmake)

function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    fail("${command}: ${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
run(ignored ${CPACK} -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")
run(architecture dpkg --print-architecture)
set(deb "${WORK_DIR}/zorvanti_${VERSION}_${architecture}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made "${WORK_DIR}/*.deb")
  fail("no ${deb}; made: ${made}")
endif()

foreach(field Package Version Architecture)
  run(value dpkg-deb --field "${deb}" ${field})
  set(${field} "${value}")
endforeach()
if(NOT Package STREQUAL "zorvanti" OR NOT Version STREQUAL VERSION
    OR NOT Architecture STREQUAL architecture)
  fail("${deb}: Package ${Package}, Version ${Version}, Architecture ${Architecture}")
endif()

# Every library the packaged program links comes from a package that it depends on.
run(depends dpkg-deb --field "${deb}" Depends)
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE "[ ]*[,|][ ]*" ";" names "${names}")
file(REMOVE_RECURSE "${WORK_DIR}/root")
run(ignored dpkg-deb --extract "${deb}" "${WORK_DIR}/root")
run(dynamic readelf --dynamic "${WORK_DIR}/root/usr/bin/zorvanti")
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed)
  fail("${deb}: the program links no shared library")
endif()
run(resolved ldd "${WORK_DIR}/root/usr/bin/zorvanti")
foreach(line IN LISTS needed)
  string(REGEX REPLACE "Shared library: \\[(.+)\\]" "\\1" library "${line}")
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" pattern "${library}")
  if(NOT resolved MATCHES "${pattern} => ([^ ]+)")
    fail("ldd does not find ${library}")
  endif()
  set(path "${CMAKE_MATCH_1}")
  # On a merged /usr the loader's path and the one dpkg recorded may differ by /usr.
  string(REGEX REPLACE "^/usr/" "/" other "${path}")
  if(other STREQUAL path)
    set(other "/usr${path}")
  endif()
  execute_process(COMMAND dpkg-query --search "${path}" RESULT_VARIABLE status
    OUTPUT_VARIABLE owner ERROR_QUIET)
  if(NOT status EQUAL 0)
    execute_process(COMMAND dpkg-query --search "${other}" RESULT_VARIABLE status
      OUTPUT_VARIABLE owner ERROR_QUIET)
  endif()
  if(NOT status EQUAL 0)
    fail("no package owns ${path}")
  endif()
  string(REGEX REPLACE "[:,].*" "" owner "${owner}")
  if(NOT owner IN_LIST names)
    fail("${deb}: Depends (${depends}) lacks ${owner}, which has ${library}")
  endif()
endforeach()

# Qt's public libraries alone: a program that used a private Qt symbol would be tied, through
# the virtual package Qt's core provides for its version (qt6-base-abi, qt6-base-private-abi), to
# the one Qt it was built with, and uninstallable after the release's next Qt update.
if(depends MATCHES "qt6-base[a-z-]*-abi")
  fail("${deb}: Depends (${depends}) pins one Qt")
endif()

# The packages it recommends hold the faces of the stored fonts' widths on this release: Liberation
# Sans for Arial, Liberation Sans Narrow for Arial Narrow, DejaVu Sans Condensed for Tahoma.
run(recommends dpkg-deb --field "${deb}" Recommends)
string(REGEX REPLACE "[ ]*,[ ]*" ";" recommended "${recommends}")
set(files)
foreach(package IN LISTS recommended)
  execute_process(COMMAND dpkg-query --listfiles ${package} RESULT_VARIABLE status
    OUTPUT_VARIABLE listed ERROR_QUIET)
  if(NOT status EQUAL 0)
    fail("${deb}: recommends ${package}, which is not installed here to be checked")
  endif()
  string(APPEND files "${listed}")
endforeach()
# And Qt's translations, which the program loads for the user's language.
if(NOT files MATCHES "/qtbase_de\\.qm\n")
  fail("${deb}: Recommends (${recommends}) holds no translations of Qt")
endif()
foreach(face LiberationSans-Regular LiberationSansNarrow-Regular DejaVuSansCondensed)
  if(NOT files MATCHES "/${face}\\.ttf\n")
    fail("${deb}: Recommends (${recommends}) holds no ${face}.ttf")
  endif()
endforeach()

check_installed_tree("${WORK_DIR}/root" /usr)

# Debian's policy as lintian knows it: not one tag, whatever its level. Only a release is asked:
# a build without the hardening (debug, and the sanitizers', whose package holds the sanitized
# program and its libraries) has the hardening tags by design.
find_program(LINTIAN lintian)
if(NOT HARDENED)
  message(STATUS "not a hardened build: lintian is not asked")
elseif(NOT LINTIAN)
  message(STATUS "lintian is not installed: the package is not checked against Debian's policy")
else()
  execute_process(COMMAND ${LINTIAN} --display-info --display-experimental --pedantic "${deb}"
    RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT tags STREQUAL "")
    fail("lintian -I -E --pedantic ${deb} (${status}):\n${tags}${errors}")
  endif()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

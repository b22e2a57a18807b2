# SPDX-License-Identifier: MIT
# What an install of the program must hold, checked under ROOT (a DESTDIR or an unpacked .deb)
# for the program installed with PREFIX. Shared by the install test and the .deb test.
#
# Expects APP_ID, VERSION and WM_CLASS to be set, and HARDENED for a build with Debian's
# hardening.
include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

# The value of KEY in the [Desktop Entry] group of FILE.
function(desktop_value file key out)
  file(STRINGS "${file}" lines)
  set(value "")
  set(found FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^${key}=(.*)$")
      set(value "${CMAKE_MATCH_1}")
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    fail("${file}: no ${key}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The program that an Exec value names: the string's escapes undone, then the quoting.
function(exec_program exec out)
  string(REGEX REPLACE "[ ]+%[a-zA-Z].*$" "" exec "${exec}")
  string(REPLACE "\\\\" "\\" exec "${exec}")
  string(REPLACE "\\s" " " exec "${exec}")
  if(exec MATCHES "^\"(.*)\"$")
    set(exec "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "\\\\([\"`$\\\\])" "\\1" exec "${exec}")
  endif()
  string(REPLACE "%%" "%" exec "${exec}")
  set(${out} "${exec}" PARENT_SCOPE)
endfunction()

# Compressed as Debian wants and reproducibly (gzip -9n): the header names no file and no time,
# and tells of the highest compression.
function(check_gzip file)
  file(READ "${file}" header LIMIT 10 HEX)
  string(SUBSTRING "${header}" 0 6 magic)
  string(SUBSTRING "${header}" 6 2 flags)
  string(SUBSTRING "${header}" 8 8 time)
  string(SUBSTRING "${header}" 16 2 extra)
  if(NOT magic STREQUAL "1f8b08" OR NOT flags STREQUAL "00" OR NOT time STREQUAL "00000000"
      OR NOT extra STREQUAL "02")
    fail("${file}: not compressed with gzip -9n (header ${header})")
  endif()
endfunction()

# A PNG of SIZE x SIZE pixels.
function(check_png file size)
  file(READ "${file}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    fail("${file}: not a PNG")
  endif()
  file(READ "${file}" dimensions OFFSET 16 LIMIT 8 HEX)
  math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${side}" 2 -1 side)
  string(LENGTH "${side}" digits)
  math(EXPR padding "8 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  if(NOT dimensions STREQUAL "${zeros}${side}${zeros}${side}")
    fail("${file}: not ${size} x ${size} (IHDR ${dimensions})")
  endif()
endfunction()

function(check_installed_tree root prefix)
  set(base "${root}${prefix}")
  set(entry "share/applications/${APP_ID}.desktop")
  set(metainfo "share/metainfo/${APP_ID}.metainfo.xml")
  set(hicolor "share/icons/hicolor")
  set(manual "share/man/man1/zorvanti.1.gz")
  set(docs "share/doc/zorvanti")
  set(expected
    "${base}/bin/zorvanti"
    "${base}/${entry}"
    "${base}/${metainfo}"
    "${base}/${manual}"
    "${base}/${docs}/copyright"
    "${base}/${docs}/changelog.gz"
    "${base}/share/bash-completion/completions/zorvanti"
    "${base}/${hicolor}/16x16/apps/${APP_ID}.png"
    "${base}/${hicolor}/32x32/apps/${APP_ID}.png"
    "${base}/${hicolor}/scalable/apps/${APP_ID}.svg")

  # Exactly these files, all under the prefix.
  file(GLOB_RECURSE installed LIST_DIRECTORIES false "${root}/*")
  list(SORT installed)
  set(wanted ${expected})
  list(SORT wanted)
  if(NOT installed STREQUAL wanted)
    string(REPLACE ";" "\n  " installed "${installed}")
    string(REPLACE ";" "\n  " wanted "${wanted}")
    fail("installed:\n  ${installed}\ninstead of:\n  ${wanted}")
  endif()

  execute_process(COMMAND test -x "${base}/bin/zorvanti" RESULT_VARIABLE status)
  file(READ "${base}/bin/zorvanti" magic LIMIT 4 HEX)
  if(NOT status EQUAL 0 OR NOT magic STREQUAL "7f454c46")
    fail("${base}/bin/zorvanti: not an executable program")
  endif()
  if(HARDENED)
    check_hardened("${base}/bin/zorvanti")
  endif()

  # The desktop entry: valid, and its program, icon and window class are the installed ones.
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${base}/${entry}"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0 OR NOT output STREQUAL "")
      fail("desktop-file-validate: ${output}")
    endif()
  else()
    message(STATUS "desktop-file-validate is not installed: the desktop entry is not validated")
  endif()
  desktop_value("${base}/${entry}" Type type)
  desktop_value("${base}/${entry}" Exec exec)
  desktop_value("${base}/${entry}" Icon icon)
  desktop_value("${base}/${entry}" StartupWMClass wm_class)
  exec_program("${exec}" program)
  if(NOT type STREQUAL "Application" OR NOT program STREQUAL "${prefix}/bin/zorvanti")
    fail("${entry}: Type=${type}, Exec=${exec} (${program}), not the program in ${prefix}/bin")
  endif()
  if(NOT icon STREQUAL APP_ID)
    fail("${entry}: Icon=${icon} instead of the icons' name ${APP_ID}")
  endif()
  if(NOT wm_class STREQUAL WM_CLASS)
    fail("${entry}: StartupWMClass=${wm_class} instead of the window's class ${WM_CLASS}")
  endif()
  check_png("${base}/${hicolor}/16x16/apps/${APP_ID}.png" 16)
  check_png("${base}/${hicolor}/32x32/apps/${APP_ID}.png" 32)
  file(READ "${base}/${hicolor}/scalable/apps/${APP_ID}.svg" svg)
  if(NOT svg MATCHES "<svg[^>]*viewBox=\"0 0 32 32\"")
    fail("${APP_ID}.svg: not the 32-unit drawing")
  endif()

  # The manual page and the changelog as Debian keeps them; the changelog in Debian's form, of
  # this version; the licence in Debian's machine-readable form.
  check_gzip("${base}/${manual}")
  check_gzip("${base}/${docs}/changelog.gz")
  find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
  if(DPKG_PARSECHANGELOG)
    execute_process(COMMAND gzip -dc "${base}/${docs}/changelog.gz"
      OUTPUT_FILE "${root}.changelog")
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l "${root}.changelog" --show-field Version
      RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE errors
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REMOVE "${root}.changelog")
    if(NOT status EQUAL 0 OR NOT version STREQUAL VERSION OR NOT errors STREQUAL "")
      fail("${docs}/changelog.gz: version '${version}' instead of ${VERSION}: ${errors}")
    endif()
  else()
    message(STATUS "dpkg-parsechangelog is not installed: the changelog is not read")
  endif()
  file(READ "${base}/${docs}/copyright" copyright)
  if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
      OR NOT copyright MATCHES "\nLicense: Expat\n Permission is hereby granted")
    fail("${docs}/copyright: not the licence in Debian's copyright format 1.0")
  endif()

  # The AppStream metadata: valid, this version, a description and a screenshot.
  find_program(APPSTREAMCLI appstreamcli)
  if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --pedantic --no-net --no-color
      "${base}/${metainfo}"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      fail("appstreamcli validate: ${output}")
    endif()
  else()
    message(STATUS "appstreamcli is not installed: the metainfo file is not validated")
  endif()
  file(READ "${base}/${metainfo}" xml)
  foreach(part
      "<id>${APP_ID}</id>"
      "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
      "<release version=\"${VERSION}\""
      "<binary>zorvanti</binary>"
      "<project_license>MIT</project_license>")
    string(FIND "${xml}" "${part}" at)
    if(at EQUAL -1)
      fail("${metainfo}: no ${part}")
    endif()
  endforeach()
  if(NOT xml MATCHES "<description>[ \n]*<p>[^<]+</p>" OR NOT xml MATCHES
      "<screenshot type=\"default\">.*<image>https://[^<]+\\.png</image>")
    fail("${metainfo}: no description or no screenshot")
  endif()

  # The entry's command starts the program: still running after a while, not ended by a
  # missing library or icon. coreutils' timeout ends it: CMake 3.31's own TIMEOUT leaves the
  # process running.
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND timeout --kill-after=5 5 "${root}${program}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # 124: still running when told to end; 137: it had to be killed.
  if(NOT status EQUAL 124 AND NOT status EQUAL 137)
    fail("${root}${program} ended (${status}): ${output}")
  endif()
endfunction()

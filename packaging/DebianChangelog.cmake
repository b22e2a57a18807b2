# SPDX-License-Identifier: MIT
# Writes CHANGELOG.md as a Debian changelog, the form in which a native package's changelog.gz
# is read (dpkg-parsechangelog, apt changelog, lintian): an entry for each "## VERSION (DATE)"
# heading, its paragraphs and "- " items as the entry's lines, its date in the trailer. The
# newest entry must be the version and date being built.
#   cmake -DCHANGELOG=... -DOUTPUT=... -DPACKAGE=... -DVERSION=... -DRELEASE_DATE=YYYY-MM-DD
#         -DMAINTAINER="Name <address>" -P DebianChangelog.cmake
cmake_minimum_required(VERSION 3.25)

# Debian's changelog lines, beyond which lintian warns.
set(widest 80)

# "Fri, 18 Dec 2026 12:00:00 +0000" for 2026-12-18: the hour is not recorded, noon is as good as
# any.
function(debian_date date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "${CHANGELOG}: '${date}' is not a date as YYYY-MM-DD")
  endif()
  set(year "${CMAKE_MATCH_1}")
  set(month_text "${CMAKE_MATCH_2}")
  set(day_text "${CMAKE_MATCH_3}")
  # Without their leading zeros, which math() would not read.
  string(REGEX REPLACE "^0" "" month "${month_text}")
  string(REGEX REPLACE "^0" "" day "${day_text}")
  math(EXPR index "${month} - 1")
  # Sakamoto's rule for the day of the week, 0 for a Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${day_text} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

file(READ "${CHANGELOG}" text)
# A line's semicolons would split it as a CMake list.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(debian "")
set(trailer "")
set(newest "")
set(blank FALSE)
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
    set(version "${CMAKE_MATCH_1}")
    set(date "${CMAKE_MATCH_2}")
    if(newest STREQUAL "")
      set(newest "${version}")
      if(NOT version STREQUAL VERSION OR NOT date STREQUAL RELEASE_DATE)
        message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${version} of ${date}, "
          "the build is ${VERSION} of ${RELEASE_DATE}")
      endif()
    endif()
    debian_date("${date}" stamp)
    string(APPEND debian "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n")
    set(trailer "\n -- ${MAINTAINER}  ${stamp}\n\n")
    set(blank TRUE)
    continue()
  endif()
  if(newest STREQUAL "")
    # The title and the notes above the first release.
    continue()
  endif()
  if(line MATCHES "^#")
    message(FATAL_ERROR "${CHANGELOG}:${number}: a heading that is not a release's")
  elseif(line STREQUAL "")
    set(blank TRUE)
    continue()
  elseif(line MATCHES "^- (.*)$")
    set(line "  * ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ +(.*)$")
    set(line "    ${CMAKE_MATCH_1}")
  else()
    set(line "  ${line}")
  endif()
  string(LENGTH "${line}" width)
  if(width GREATER widest)
    message(FATAL_ERROR "${CHANGELOG}:${number}: wider than a Debian changelog's ${widest} "
      "columns once indented")
  endif()
  if(blank)
    string(APPEND debian "\n")
    set(blank FALSE)
  endif()
  string(APPEND debian "${line}\n")
endforeach()
if(newest STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG}: no release")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
string(APPEND debian "${trailer}")
string(REPLACE "${semicolon}" ";" debian "${debian}")
file(WRITE "${OUTPUT}" "${debian}")

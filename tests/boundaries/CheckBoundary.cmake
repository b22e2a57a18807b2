# SPDX-License-Identifier: MIT
# One boundary: HEADER is found for OWNER, and for VIEWER the preprocessor stops for want of
# HEADER itself. Without VIEWER, HEADER must compile for OWNER.
#   cmake -DCOMPILER=... -DSTANDARD=-std=c++20 -DSOURCE_DIR=... -DBINARY_DIR=...
#         -DHEADER=form/Form1.h [-DVIEWER=grid] -DOWNER=form -DFACTS=<dir> -DWORK_DIR=<dir>
#         -P CheckBoundary.cmake
cmake_minimum_required(VERSION 3.25)

string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" bare "${HEADER}")
if(HEADER MATCHES "^<")
  set(include_line "#include ${HEADER}")
else()
  set(include_line "#include \"${bare}\"")
endif()
set(probe ${WORK_DIR}/probe.cpp)
file(WRITE ${probe} "${include_line}\n")

include(${CMAKE_CURRENT_LIST_DIR}/CompileAs.cmake)

if(NOT VIEWER)
  compile(${OWNER} -fsyntax-only status errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${include_line} does not compile for ${OWNER}:\n${errors}")
  endif()
  message(STATUS "${OWNER} compiles ${HEADER}")
  return()
endif()

# Which headers a target sees is the preprocessor's business alone.
set(preprocess -E -o /dev/null)
compile(${OWNER} "${preprocess}" status errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OWNER}, whose header it is, does not find ${HEADER}:\n${errors}")
endif()

compile(${VIEWER} "${preprocess}" status errors)
# GCC's words, and Clang's.
string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" pattern "${bare}")
if(status EQUAL 0)
  message(FATAL_ERROR "${VIEWER} sees ${HEADER}")
elseif(NOT errors MATCHES "${pattern}: No such file or directory|'${pattern}' file not found")
  message(FATAL_ERROR "${VIEWER} fails on ${HEADER}, but not for want of it:\n${errors}")
endif()
message(STATUS "${VIEWER} does not see ${HEADER}; ${OWNER} does:\n${errors}")

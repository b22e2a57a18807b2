# SPDX-License-Identifier: MIT
# One rule of the build: FAULT, compiled as TARGET's sources are, is warned of by WARNING
# ("shadow": [-Wshadow], or [-Werror=shadow] where warnings are errors, which must then stop the
# compilation); or, with REFUSED instead, does not compile, and the compiler names REFUSED.
#   cmake -DCOMPILER=... -DSTANDARD=-std=c++20 -DSOURCE_DIR=... -DBINARY_DIR=... -DFACTS=<dir>
#         -DFAULT=faults/shadow.cpp -DTARGET=form (-DWARNING=shadow | -DREFUSED=slots)
#         -P CheckWarning.cmake
cmake_minimum_required(VERSION 3.25)

set(probe ${FAULT})
include(${CMAKE_CURRENT_LIST_DIR}/../boundaries/CompileAs.cmake)
compile(${TARGET} -fsyntax-only status errors)
include(${FACTS}/${TARGET}.cmake)

if(REFUSED)
  if(status EQUAL 0)
    message(FATAL_ERROR "${TARGET} compiles ${FAULT}, which uses ${REFUSED}")
  elseif(NOT errors MATCHES "${REFUSED}")
    message(FATAL_ERROR "${TARGET} refuses ${FAULT}, but not for ${REFUSED}:\n${errors}")
  endif()
  message(STATUS "${TARGET} refuses ${REFUSED}:\n${errors}")
  return()
endif()

# GCC 14 names a warning of levels with its "=" (-Woverloaded-virtual=).
if(NOT errors MATCHES "\\[-W(error=)?${WARNING}=?\\]")
  message(FATAL_ERROR "${TARGET} is not warned of ${FAULT} by -W${WARNING}:\n${errors}")
elseif("-Werror" IN_LIST OPTIONS AND status EQUAL 0)
  message(FATAL_ERROR "${TARGET} treats warnings as errors, but compiles ${FAULT}:\n${errors}")
endif()
message(STATUS "${TARGET} is warned of ${FAULT}:\n${errors}")

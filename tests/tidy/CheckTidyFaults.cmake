# SPDX-License-Identifier: MIT
# Every check .clang-tidy names finds its planted fault in faults.cpp: a check that this
# clang-tidy does not know, or that finds nothing, fails.
#   cmake -DTIDY=clang-tidy -DCONFIG=<source>/.clang-tidy -DFAULTS=<source>/tests/tidy/faults.cpp
#         -P CheckTidyFaults.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${CONFIG} config)
string(REGEX MATCH "\nChecks: >\n(  [^\n]*\n)+" checks "${config}")
string(REGEX MATCHALL "[a-z]+-[a-z-]+" checks "${checks}")
if(NOT checks)
  message(FATAL_ERROR "${CONFIG} names no check")
endif()

execute_process(COMMAND ${TIDY} ${FAULTS} -- -std=c++20
  RESULT_VARIABLE status OUTPUT_VARIABLE findings ERROR_VARIABLE findings)
set(missed)
foreach(check IN LISTS checks)
  if(NOT findings MATCHES "\\[${check}(\\]|,)")
    list(APPEND missed ${check})
  endif()
endforeach()
if(missed)
  list(JOIN missed ", " missed)
  message(FATAL_ERROR "no finding of ${missed} in ${FAULTS}:\n${findings}")
elseif(status EQUAL 0)
  message(FATAL_ERROR "clang-tidy finds the faults, but does not fail:\n${findings}")
endif()
list(LENGTH checks found)
message(STATUS "each of the ${found} checks finds its fault:\n${findings}")

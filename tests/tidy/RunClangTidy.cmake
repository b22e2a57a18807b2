# SPDX-License-Identifier: MIT
# clang-tidy over the sources of one folder as the build compiles them (its compile_commands.json),
# with the checks of .clang-tidy: any finding fails.
#   cmake -DTIDY=clang-tidy -DDATABASE=<build>/compile_commands.json -DFOLDER=<source>/form
#         -DWORK_DIR=<dir> -P RunClangTidy.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${DATABASE} database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
set(entries)
set(files)
foreach(index RANGE ${last})
  string(JSON file GET "${database}" ${index} file)
  string(FIND "${file}" "${FOLDER}/" at)
  if(NOT at EQUAL 0)
    continue()
  endif()
  # Every way the file is compiled.
  list(APPEND files ${file})
  string(JSON entry GET "${database}" ${index})
  # GCC's precompiled headers are of no use to clang, nor GCC's own warning; the compiler's
  # warnings are the build's business, the checks' alone here.
  string(REGEX REPLACE " -include [^ \"]*cmake_pch\\.hxx" "" entry "${entry}")
  string(REGEX REPLACE " -W(invalid-pch|logical-op|error)( |\")" "\\2" entry "${entry}")
  list(APPEND entries "${entry}")
endforeach()
if(NOT files)
  message(FATAL_ERROR "the build compiles nothing in ${FOLDER}")
endif()
list(REMOVE_DUPLICATES files)
list(JOIN entries ",\n" joined)
file(WRITE ${WORK_DIR}/compile_commands.json "[\n${joined}\n]\n")

execute_process(COMMAND ${TIDY} -p ${WORK_DIR} --quiet ${files}
  RESULT_VARIABLE status OUTPUT_VARIABLE findings ERROR_VARIABLE findings)
list(LENGTH files checked)
if(NOT status EQUAL 0 OR findings MATCHES "(warning|error):")
  message(FATAL_ERROR "clang-tidy finds, in ${checked} files of ${FOLDER}:\n${findings}")
endif()
message(STATUS "clang-tidy finds nothing in ${checked} files of ${FOLDER}")

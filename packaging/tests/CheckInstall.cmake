# SPDX-License-Identifier: MIT
# cmake --install into a temporary DESTDIR with PREFIX, then the installed tree.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPREFIX=... -DAPP_ID=... -DVERSION=... -DWM_CLASS=...
#         -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstalledTree.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
set(ENV{DESTDIR} "${root}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
unset(ENV{DESTDIR})
if(NOT status EQUAL 0)
  fail("cmake --install: ${output}")
endif()
check_installed_tree("${root}" "${PREFIX}")
file(REMOVE_RECURSE "${WORK_DIR}")

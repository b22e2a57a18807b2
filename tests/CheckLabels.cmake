# SPDX-License-Identifier: MIT
# Fails, naming them, where a test of the build has no kind among the labels CONTRIBUTING.md
# lists.
execute_process(COMMAND ${CTEST} -N -LE "^(unit|widget|program|build|package)$"
  WORKING_DIRECTORY ${BUILD_DIR} OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed:\n${listed}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${listed}")
if(unlabelled)
  string(REPLACE ";" "\n" unlabelled "${unlabelled}")
  message(FATAL_ERROR "tests without a kind:\n${unlabelled}")
endif()

# SPDX-License-Identifier: MIT
# compile(TARGET HOW STATUS ERRORS): the compiler run on ${probe} as TARGET's sources are, from
# the facts its build wrote (FACTS, COMPILER, STANDARD, SOURCE_DIR, BINARY_DIR).

# Runs the compiler on ${probe} as `target` is compiled, to its end or through the preprocessor
# alone (`how`): the target's own include directories as -I, those of the system and of other
# packages as -isystem, as the build passes them.
function(compile target how status_variable errors_variable)
  include(${FACTS}/${target}.cmake)
  set(arguments ${STANDARD} ${how} ${OPTIONS})
  # A definition that holds only in another configuration is left empty.
  list(REMOVE_ITEM DEFINITIONS "")
  foreach(definition IN LISTS DEFINITIONS)
    list(APPEND arguments -D${definition})
  endforeach()
  foreach(directory IN LISTS INCLUDES)
    string(FIND "${directory}/" "${SOURCE_DIR}/" in_source)
    string(FIND "${directory}/" "${BINARY_DIR}/" in_build)
    if(directory IN_LIST IMPLICIT)
      continue()
    elseif(in_source EQUAL 0 OR in_build EQUAL 0)
      list(APPEND arguments -I${directory})
    else()
      list(APPEND arguments -isystem ${directory})
    endif()
  endforeach()
  execute_process(COMMAND ${COMPILER} ${arguments} ${probe}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE errors)
  set(${status_variable} ${status} PARENT_SCOPE)
  set(${errors_variable} "${errors}" PARENT_SCOPE)
endfunction()


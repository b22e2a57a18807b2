# SPDX-License-Identifier: MIT
# The marks that Debian's hardening leaves on a program, read with readelf as hardening-check
# reads them: a position-independent executable, relocations made read-only after loading and
# bound at once, and the stack protector's and the fortified functions' checks in its symbols
# (the dynamic ones, which a stripped program keeps).

function(check_hardened program)
  foreach(part header program-headers dynamic dyn-syms)
    execute_process(COMMAND readelf --wide --${part} "${program}" RESULT_VARIABLE status
      OUTPUT_VARIABLE ${part} ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      fail("readelf --${part} ${program}: ${errors}")
    endif()
  endforeach()
  set(missing "")
  if(NOT header MATCHES "Type: +DYN")
    list(APPEND missing "position independence (PIE)")
  endif()
  if(NOT program-headers MATCHES "GNU_RELRO")
    list(APPEND missing "read-only relocations (-z relro)")
  endif()
  if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
    list(APPEND missing "immediate binding (-z now)")
  endif()
  if(NOT dyn-syms MATCHES "__stack_chk_fail")
    list(APPEND missing "the stack protector (__stack_chk_fail)")
  endif()
  if(NOT dyn-syms MATCHES "__[a-z0-9_]+_chk[@ \n]")
    list(APPEND missing "fortified functions (__*_chk)")
  endif()
  if(missing)
    string(JOIN ", " missing ${missing})
    fail("${program} lacks ${missing}")
  endif()
endfunction()

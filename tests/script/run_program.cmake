# cmake -DRUNNER=<velmora-script> [-DEMULATOR=wine] -DLANGUAGE=<language> -DPROGRAM=<file>
#       -DEXPECTED=<x.out> -P run_program.cmake
# Runs one program through the script runner; its output must be the expected text exactly,
# and its exit status 1 when that text ends in an error line, else 0.
execute_process(COMMAND ${EMULATOR} ${RUNNER} ${LANGUAGE} ${PROGRAM}
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
set(expectedStatus 0)
if(expected MATCHES "(^|\n)ERR [^\n]*\n$")
  set(expectedStatus 1)
endif()
if(NOT output STREQUAL expected OR NOT status EQUAL expectedStatus)
  message(FATAL_ERROR "${PROGRAM}: exit ${status} (expected ${expectedStatus}), output:\n"
                      "${output}\nexpected:\n${expected}")
endif()

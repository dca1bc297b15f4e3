# cmake -DRUNNER=<velmora-script> [-DEMULATOR=wine] -DLANGUAGES=<language,...>
#       -DPROGRAMS=<file,...> -P run_program.cmake
# Runs each program through the script runner, in the language at the same place of LANGUAGES;
# its output must be the text of the file of the same name ending in .out exactly, and its exit
# status 1 when that text ends in an error line, else 0.
string(REPLACE "," ";" languages "${LANGUAGES}")
string(REPLACE "," ";" programs "${PROGRAMS}")
# The output goes through a file, not a pipe: the desktop process Wine starts beside the first
# program inherits the pipe and holds it open until the last Wine process of the display ends.
set(output_file ${CMAKE_CURRENT_BINARY_DIR}/script_runner_output.txt)
foreach(language program IN ZIP_LISTS languages programs)
  execute_process(COMMAND ${EMULATOR} ${RUNNER} ${language} ${program}
                  OUTPUT_FILE ${output_file} RESULT_VARIABLE status)
  file(READ ${output_file} output)
  string(REGEX REPLACE "\\.[^./]*$" ".out" expected_file ${program})
  file(READ ${expected_file} expected)
  set(expectedStatus 0)
  if(expected MATCHES "(^|\n)ERR [^\n]*\n$")
    set(expectedStatus 1)
  endif()
  if(NOT output STREQUAL expected OR NOT status EQUAL expectedStatus)
    message(FATAL_ERROR "${program}: exit ${status} (expected ${expectedStatus}), output:\n"
                        "${output}\nexpected:\n${expected}")
  endif()
endforeach()
file(REMOVE ${output_file})

# The script languages' grammars, written into the script library at build time so that both
# configurations carry the same texts; and the script runner.
set(VELMORA_GRAMMARS
    ${PROJECT_SOURCE_DIR}/resources/script/PascalScript.xml
    ${PROJECT_SOURCE_DIR}/resources/script/CppScript.xml
    ${PROJECT_SOURCE_DIR}/resources/script/BasicScript.xml
    ${PROJECT_SOURCE_DIR}/resources/script/JScript.xml)
set(grammar_source ${CMAKE_BINARY_DIR}/generated/script/fs_grammar_texts.cpp)
# Commas, not semicolons, between the files: a semicolon would split the command line.
list(JOIN VELMORA_GRAMMARS "," grammar_inputs)
add_custom_command(
  OUTPUT ${grammar_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${grammar_source} -DINPUTS=${grammar_inputs}
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_grammars.cmake
  DEPENDS ${VELMORA_GRAMMARS} ${PROJECT_SOURCE_DIR}/cmake/embed_grammars.cmake
  COMMENT "Embedding the script grammars")
target_sources(velmora_script PRIVATE ${grammar_source})

add_subdirectory(tools/script)

# The runner program end to end, in processes of its own: a program that ends normally and one
# that ends in an error line, in two languages. test_script runs every program under
# tests/script/programs through the runner's own class, one test each, in one process.
set(programs ${PROJECT_SOURCE_DIR}/tests/script/programs)
add_test(NAME ScriptRunner
         COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:velmora-script>
                 "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DLANGUAGES=PascalScript,JScript
                 -DPROGRAMS=${programs}/arith.pas,${programs}/js_raise.js
                 -P ${PROJECT_SOURCE_DIR}/tests/script/run_program.cmake)
set_tests_properties(ScriptRunner PROPERTIES LABELS script TIMEOUT 120)

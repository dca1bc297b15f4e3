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

# Every program under tests/script/programs with an expected output runs through the runner, in
# the language its extension names.
set(script_extensions pas cpps bas js)
set(script_languages PascalScript C++Script BasicScript JScript)
file(GLOB expected_outputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/script/programs/*.out)
foreach(expected IN LISTS expected_outputs)
  get_filename_component(program ${expected} NAME_WE)
  foreach(extension language IN ZIP_LISTS script_extensions script_languages)
    set(source ${PROJECT_SOURCE_DIR}/tests/script/programs/${program}.${extension})
    if(EXISTS ${source})
      add_test(NAME ScriptRunner.${program}
               COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:velmora-script>
                       "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DLANGUAGE=${language}
                       -DPROGRAM=${source} -DEXPECTED=${expected}
                       -P ${PROJECT_SOURCE_DIR}/tests/script/run_program.cmake)
      set_tests_properties(ScriptRunner.${program} PROPERTIES LABELS script TIMEOUT 120)
    endif()
  endforeach()
endforeach()

# The script languages' grammars, written into the script library at build time so that both
# configurations carry the same texts; and the script runner.
set(VELMORA_GRAMMARS ${PROJECT_SOURCE_DIR}/resources/script/PascalScript.xml)
set(grammar_source ${CMAKE_BINARY_DIR}/generated/script/fs_grammar_texts.cpp)
add_custom_command(
  OUTPUT ${grammar_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${grammar_source} "-DINPUTS=${VELMORA_GRAMMARS}"
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_grammars.cmake
  DEPENDS ${VELMORA_GRAMMARS} ${PROJECT_SOURCE_DIR}/cmake/embed_grammars.cmake
  COMMENT "Embedding the script grammars")
target_sources(velmora_script PRIVATE ${grammar_source})

add_subdirectory(tools/script)

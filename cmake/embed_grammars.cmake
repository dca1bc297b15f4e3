# cmake -DOUTPUT=<file.cpp> -DINPUTS=<grammar,...> -P embed_grammars.cmake
# Writes each grammar as a NUL-terminated UTF-8 character array named after its file
# ("PascalScript.xml" becomes PascalScriptGrammarText, declared in script/fs_grammars.h).
set(text "// Generated at build time from resources/script: the grammars' XML texts.\n")
string(APPEND text "#include \"script/fs_grammars.h\"\n")
string(REPLACE "," ";" INPUTS "${INPUTS}")
foreach(input IN LISTS INPUTS)
  get_filename_component(stem ${input} NAME_WE)
  file(READ ${input} content HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
  string(APPEND text "\nconst char ${stem}GrammarText[] = {${bytes} 0};\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

# cmake -DOUTPUT=<file.cpp> -DMETAFILE=<template.xmp> -DPROFILE=<profile.icc> -P embed_pdfa.cmake
# Writes the PDF/A export's two resources as byte arrays (declared in report_output/frxPDFA.h):
# the XMP packet template with CR LF line ends, and the sRGB colour profile, whose header is
# checked first so that a wrong file stops the build instead of the archive files.
file(READ ${PROFILE} header LIMIT 40 HEX)
string(SUBSTRING "${header}" 16 2 major)
string(SUBSTRING "${header}" 24 8 class)
string(SUBSTRING "${header}" 32 8 space)
string(SUBSTRING "${header}" 40 8 connection)
string(SUBSTRING "${header}" 72 8 signature)
if(NOT major STREQUAL "02" OR NOT class STREQUAL "6d6e7472" OR NOT space STREQUAL "52474220"
   OR NOT connection STREQUAL "58595a20" OR NOT signature STREQUAL "61637370")
  message(FATAL_ERROR "${PROFILE} is not a version 2 RGB display profile (ICC header "
                      "'acsp', 'mntr', 'RGB ', 'XYZ ' expected)")
endif()

function(byte_array variable input)
  file(READ ${input} content HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

byte_array(metafile ${METAFILE})
string(REPLACE "'\\x0d'," "" metafile "${metafile}")
string(REPLACE "'\\x0a'," "'\\x0d','\\x0a'," metafile "${metafile}")
byte_array(profile ${PROFILE})

set(text "// Generated at build time: the XMP template and the sRGB colour profile of PDF/A files.\n")
string(APPEND text "#include \"report_output/frxPDFA.h\"\n\n")
string(APPEND text "namespace {\nconst char kMetafile[] = {${metafile}};\n")
string(APPEND text "const char kProfile[] = {${profile}};\n}  // namespace\n\n")
string(APPEND text "std::string_view PdfAMetafileTemplate() { return {kMetafile, sizeof kMetafile}; }\n")
string(APPEND text "std::string_view PdfAColorProfile() { return {kProfile, sizeof kProfile}; }\n")
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

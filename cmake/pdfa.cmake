# The PDF/A export's resources, written into the report output library at build time: our XMP
# template, and the sRGB profile of Debian's icc-profiles-free package (installed by
# tools/setup, copied here, never committed).
set(VELMORA_SRGB_PROFILE /usr/share/color/icc/sRGB.icc)
if(NOT EXISTS ${VELMORA_SRGB_PROFILE})
  message(FATAL_ERROR "No sRGB colour profile at ${VELMORA_SRGB_PROFILE}: run tools/setup, which "
                      "installs icc-profiles-free")
endif()
set(pdfa_metafile ${PROJECT_SOURCE_DIR}/resources/report/Metafile.xmp)
set(pdfa_source ${CMAKE_BINARY_DIR}/generated/report_output/frxPDFAResources.cpp)
add_custom_command(
  OUTPUT ${pdfa_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${pdfa_source} -DMETAFILE=${pdfa_metafile}
          -DPROFILE=${VELMORA_SRGB_PROFILE} -P ${PROJECT_SOURCE_DIR}/cmake/embed_pdfa.cmake
  DEPENDS ${pdfa_metafile} ${VELMORA_SRGB_PROFILE} ${PROJECT_SOURCE_DIR}/cmake/embed_pdfa.cmake
  COMMENT "Embedding the PDF/A template and colour profile")
target_sources(velmora_report_output PRIVATE ${pdfa_source})

# The linker: lld where it is installed (tools/setup installs it), else the toolchain's GNU ld.
# GNU ld took about eight times lld's CPU time to link the Windows programs against the large
# static libraries. GCC's driver finds lld for -fuse-ld=lld under the name ld.lld natively, and
# under its own linker's name with ".lld" appended when it cross-compiles (tools/setup links that
# name to ld.lld); it falls back to GNU ld without a word, so the name is looked for here.
option(VELMORA_LLD "Link with lld when it is installed" ON)
if(VELMORA_LLD)
  if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=ld
                    OUTPUT_VARIABLE gnu_ld OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(VELMORA_LLD_PATH ${gnu_ld}.lld)
  else()
    find_program(VELMORA_LLD_PATH ld.lld)
  endif()
  if(EXISTS "${VELMORA_LLD_PATH}")
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "lld not found (${VELMORA_LLD_PATH}): linking with GNU ld")
  endif()
endif()

# velmora_layer(<name> DIR <dir under src/> [DEPS layers...] [LIBS targets...] [WIN_ONLY]
#               [NO_LIBRARY_MAIN] [OWN_DISPLAY] [PARTS <n>])
#
# A layer is the static library velmora_<name> made of src/<dir>/*.cpp, and the test program
# test_<name> made of tests/<dir>/*_test.cpp. Files named *_win.cpp / *_win_test.cpp use Windows
# headers and build only in the win configuration; *_host.cpp is the host side of a seam. A win
# test program also takes the resource scripts tests/<dir>/*.rc.
# OWN_DISPLAY: the test program runs on a display of its own (see velmora_batch_test).
# PARTS <n> (Windows only): the program's suites run as n CTest tests <name>.part1..n, which CTest
# can run side by side; the global property velmora_tests_<name> lists the tests.
# Adding a file to a layer needs no edit here.
function(velmora_layer name)
  cmake_parse_arguments(L "WIN_ONLY;NO_LIBRARY_MAIN;OWN_DISPLAY" "DIR;PARTS" "DEPS;LIBS" ${ARGN})
  if(L_WIN_ONLY AND NOT WIN32)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${L_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${L_DIR}/*_test.cpp)
  file(GLOB test_support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${L_DIR}/*_support.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_host\\.cpp$")
    # Resources a test program carries as the program does (resources/ is on the include path).
    file(GLOB test_resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${L_DIR}/*.rc)
    # The resource compiler reports no dependencies: a script is compiled again when anything
    # under resources/ that it may include changes.
    if(test_resources)
      file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
      set_source_files_properties(${test_resources} PROPERTIES OBJECT_DEPENDS "${resource_files}")
    endif()
    list(APPEND test_support ${test_resources})
    # The harness's failures that no test checked fail the test (ui's own program globs it).
    if("ui" IN_LIST L_DEPS)
      list(APPEND test_support ${PROJECT_SOURCE_DIR}/tests/ui/harness_failures_win_support.cpp)
    endif()
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
    list(FILTER tests EXCLUDE REGEX "_win_test\\.cpp$")
    list(FILTER test_support EXCLUDE REGEX "_win_support\\.cpp$")
  endif()
  if(L_NO_LIBRARY_MAIN)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  endif()

  set(deps ${L_LIBS})
  foreach(d IN LISTS L_DEPS)
    if(TARGET velmora_${d})
      list(APPEND deps velmora_${d})
    endif()
  endforeach()

  # The Windows files of the layers from ui on share a precompiled header of the Windows
  # headers; base's own few include theirs.
  set(windows NONE)
  if(WIN32 AND L_WIN_ONLY)
    set(windows ALL)
  elseif(WIN32 AND "ui" IN_LIST L_DEPS)
    set(windows SPLIT)
  endif()

  if(sources)
    add_library(velmora_${name} STATIC)
    target_include_directories(velmora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(velmora_${name} PUBLIC ${deps} velmora_platform)
    velmora_compile_sources(velmora_${name} library ${windows} LINK ${deps} velmora_platform
      SOURCES ${sources})
  else()
    add_library(velmora_${name} INTERFACE)
    target_include_directories(velmora_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(velmora_${name} INTERFACE ${deps} velmora_platform)
  endif()

  if(tests)
    add_executable(test_${name})
    target_link_libraries(test_${name} PRIVATE velmora_${name} velmora_test_main)
    velmora_compile_sources(test_${name} test ${windows} LINK velmora_${name} velmora_test_main
      SOURCES ${tests} ${test_support})
    # Skin tests read the test skins drawn at build time (tests/tools).
    if(L_DIR MATCHES "^skin/")
      add_dependencies(test_${name} test_skins)
    endif()
    set(own_display "")
    if(L_OWN_DISPLAY)
      set(own_display OWN_DISPLAY)
    endif()
    if(L_PARTS AND WIN32)
      set(names "")
      foreach(part RANGE 1 ${L_PARTS})
        velmora_batch_test(${name}.part${part} test_${name} ${own_display} PART ${part}/${L_PARTS})
        list(APPEND names ${name}.part${part})
      endforeach()
    else()
      velmora_batch_test(${name} test_${name} ${own_display})
      set(names ${name})
    endif()
    set_tests_properties(${names} PROPERTIES LABELS ${name})
    set_property(GLOBAL PROPERTY velmora_tests_${name} ${names})
  endif()
endfunction()

# velmora_compile_sources(<target> <library|test> <NONE|SPLIT|ALL> LINK <libraries...>
#                         SOURCES <sources...>)
#
# Adds the sources to a layer's library or test program with the compile settings of their kind,
# in unity batches over a precompiled header shared by every target of that kind. With SPLIT,
# the Windows files (*_win.cpp, *_win_test.cpp, *_win_support.cpp) compile apart, in the object
# library <target>_win (linked to LINK for its settings) over a precompiled header that also
# holds the Windows headers; with ALL every file is a Windows file. A library's Windows files
# always compile apart in the win configuration (with NONE, over no precompiled header), since
# its portable files take VELMORA_PORTABLE_LIBRARY_OPTIONS.
function(velmora_compile_sources target kind windows)
  cmake_parse_arguments(C "" "" "LINK;SOURCES" ${ARGN})
  set(portable ${C_SOURCES})
  set(native "")
  if(windows STREQUAL "ALL")
    set(native ${portable})
    set(portable "")
  elseif(windows STREQUAL "SPLIT" OR (WIN32 AND kind STREQUAL "library"))
    set(native ${portable})
    list(FILTER native INCLUDE REGEX "_win(_test|_support)?\\.cpp$")
    list(FILTER portable EXCLUDE REGEX "_win(_test|_support)?\\.cpp$")
  endif()
  velmora_settings(${kind} ${target})
  if(portable)
    target_sources(${target} PRIVATE ${portable})
    velmora_unity_batches(${target} ${portable})
    if(kind STREQUAL "library")
      target_compile_options(${target} PRIVATE ${VELMORA_PORTABLE_LIBRARY_OPTIONS})
    endif()
    velmora_precompiled_headers(${target} ${kind})
  endif()
  if(native)
    set(objects ${target})
    if(portable)
      set(objects ${target}_win)
      add_library(${objects} OBJECT)
      velmora_settings(${kind} ${objects})
      target_link_libraries(${objects} PRIVATE ${C_LINK})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
    endif()
    target_sources(${objects} PRIVATE ${native})
    velmora_unity_batches(${objects} ${native})
    if(NOT windows STREQUAL "NONE")
      velmora_precompiled_headers(${objects} ${kind}_win)
    endif()
  endif()
endfunction()

# velmora_settings(<library|test> <target>): what every library or test program compiles with.
function(velmora_settings kind target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  if(kind STREQUAL "library")
    target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
    return()
  endif()
  if(VELMORA_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A fixture in a test file's unnamed namespace is the base of the classes TEST_F makes; GCC
    # warns about that in any file a batch includes, yet each test file is included once only.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR}/resources)
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS} ${VELMORA_TEST_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    VELMORA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    VELMORA_RESOURCES="${PROJECT_SOURCE_DIR}/resources"
    VELMORA_TEST_SKINS="${CMAKE_BINARY_DIR}/skins")
endfunction()

# velmora_precompiled_headers(<target> <library|test|library_win|test_win>)
#
# With VELMORA_PCH on (the default), the headers nearly every batch of a kind includes are parsed
# once, by the object library velmora_pch_<kind> compiled with that kind's settings, and the
# target reuses its precompiled header (GCC takes one only under the same options). A batch of
# sixteen Windows files compiles in about a fifth less CPU time, a test batch about a tenth, a
# library's batch about an eighth. The list is the standard library that base's own headers
# bring into nearly every batch (<atomic> and <mutex> come with classinfo.h).
option(VELMORA_PCH "Precompile the headers common to the libraries and to the tests" ON)
set(VELMORA_PCH_HEADERS <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional>
    <map> <memory> <mutex> <optional> <span> <string> <string_view> <unordered_map> <utility>
    <vector>)
function(velmora_precompiled_headers target kind)
  if(NOT VELMORA_PCH)
    return()
  endif()
  set(owner velmora_pch_${kind})
  if(NOT TARGET ${owner})
    set(headers ${VELMORA_PCH_HEADERS})
    if(kind MATCHES "^test")
      list(APPEND headers <gtest/gtest.h>)
    endif()
    if(kind MATCHES "_win$")
      # Written as it is, so the generated header is the same in every checkout.
      list(APPEND headers [["ui/win32.h"]])
    endif()
    string(REGEX REPLACE "_win$" "" settings ${kind})
    set(anchor ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "// The precompiled header's own target compiles nothing else.\n")
    add_library(${owner} OBJECT ${anchor})
    velmora_settings(${settings} ${owner})
    if(kind STREQUAL "library")
      target_compile_options(${owner} PRIVATE ${VELMORA_PORTABLE_LIBRARY_OPTIONS})
    endif()
    if(settings STREQUAL "test")
      target_link_libraries(${owner} PRIVATE velmora_test_main)
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# velmora_unity_batches(<target> <sources...>)
#
# With VELMORA_UNITY on (the default), a library or a test program is compiled in batches of eight
# files, which share the parsing of the standard library's headers. Files that include Windows
# headers (*_win.cpp, *_win_test.cpp, *_win_support.cpp) batch apart from portable ones, so that
# its macros (GetObject...) never reach portable code, and sixteen at a time: the Windows headers
# cost more to parse than the files themselves (a cold Windows build takes a fifth less CPU).
# Files named *_instances.cpp stay out of the batches.
option(VELMORA_UNITY "Compile the libraries in batches of files" ON)
function(velmora_unity_batches target)
  if(NOT VELMORA_UNITY)
    return()
  endif()
  set(portable 0)
  set(windows 0)
  foreach(src IN LISTS ARGN)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    elseif(src MATCHES "_instances\\.cpp$")
      # Explicit instantiations: GCC leaves out the inline members a file used before it
      # instantiates them, so these files compile on their own.
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    elseif(src MATCHES "_win(_test|_support)?\\.cpp$")
      math(EXPR batch "${windows} / 16")
      math(EXPR windows "${windows} + 1")
      set(group win${batch})
    else()
      math(EXPR batch "${portable} / 8")
      math(EXPR portable "${portable} + 1")
      set(group portable${batch})
    endif()
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# velmora_batch_test(<test name> <test program target> [OWN_DISPLAY] [PART <k>/<n>]
#                    [program arguments...])
#
# One CTest test that runs the program's tests through tools/gtest_batch.py: they share a process
# (under Wine a process costs far more than most tests), a failing or crashing test is named in
# the output and the others still run. A test that needs a process of its own (it crashes on
# purpose, leaves a modal loop open, changes state for good) gets one when its suite or its name
# begins with OwnProcess_. GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=<n> in the environment shuffles them.
# VELMORA_TEST_LAUNCHER, when set, is a command the runner is started under.
# OWN_DISPLAY (Windows only): the programs whose tests move the mouse, take the focus or the
# foreground, or read the screen back would disturb each other on one display and one wineserver;
# each such run gets a display and a Wine prefix of its own (tools/with-own-display), so that they
# still run side by side.
# PART k/n: only the k-th of n parts of the program's suites (tools/gtest_batch.py --part).
find_program(VELMORA_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
function(velmora_batch_test name target)
  cmake_parse_arguments(B "OWN_DISPLAY" "PART" "" ${ARGN})
  set(launcher ${VELMORA_TEST_LAUNCHER})
  if(B_OWN_DISPLAY AND WIN32)
    list(PREPEND launcher ${PROJECT_SOURCE_DIR}/tools/with-own-display)
  endif()
  set(part "")
  if(B_PART)
    set(part --part ${B_PART})
  endif()
  add_test(NAME ${name} COMMAND ${launcher}
    ${VELMORA_SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/gtest_batch.py
    --name ${name} --results ${CMAKE_BINARY_DIR}/test-results/${name}.txt ${part} --
    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> ${B_UNPARSED_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 3600)
endfunction()

# velmora_composited_tests(<layer>): the layer's tests of suites named Composited* read partial
# alpha back from the screen, which needs a compositing manager on the display. They run in a
# CTest test of their own (<layer>_composited) under tools/with-compositor, on a display of their
# own; the layer's own test leaves them out and sees a display without a compositor. They still
# run while no other test does: beside busy test programs the compositing manager fell behind
# and a half see-through frame never reached the screen within the test's wait.
function(velmora_composited_tests name)
  set(VELMORA_TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/tools/with-compositor)
  velmora_batch_test(${name}_composited test_${name} OWN_DISPLAY)
  set_tests_properties(${name}_composited PROPERTIES RUN_SERIAL TRUE LABELS ${name}
    ENVIRONMENT GTEST_FILTER=Composited*)
  get_property(layer_tests GLOBAL PROPERTY velmora_tests_${name})
  set_tests_properties(${layer_tests} PROPERTIES ENVIRONMENT GTEST_FILTER=-Composited*)
endfunction()

# Third-party libraries: zlib from the distribution (mingw package for win), SQLite and
# libjpeg-turbo built by tools/setup from Debian's sources into a cache outside the clone (host:
# the distribution's).
set(VELMORA_GTEST_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
if(DEFINED ENV{VELMORA_CACHE})
  set(_cache $ENV{VELMORA_CACHE})
else()
  set(_cache $ENV{HOME}/.cache/velmora)
endif()
set(VELMORA_DEPS_DIR ${_cache}/deps/mingw CACHE PATH "mingw builds of SQLite and libjpeg-turbo")

if(WIN32)
  # The static archive, so that velmora.exe and the tests need no zlib1.dll at run time.
  find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)
endif()
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

add_library(velmora_platform INTERFACE)
target_link_libraries(velmora_platform INTERFACE ZLIB::ZLIB Threads::Threads)

if(WIN32)
  foreach(lib sqlite3 jpeg)
    if(NOT EXISTS ${VELMORA_DEPS_DIR}/lib/lib${lib}.a)
      message(FATAL_ERROR "lib${lib}.a not found in ${VELMORA_DEPS_DIR}; run tools/setup first")
    endif()
    add_library(velmora::${lib} STATIC IMPORTED GLOBAL)
    set_target_properties(velmora::${lib} PROPERTIES
      IMPORTED_LOCATION ${VELMORA_DEPS_DIR}/lib/lib${lib}.a
      INTERFACE_INCLUDE_DIRECTORIES ${VELMORA_DEPS_DIR}/include)
  endforeach()
  target_link_libraries(velmora_platform INTERFACE
    comctl32 comdlg32 gdi32 user32 kernel32 advapi32 shell32 ole32 oleaut32 uuid
    winspool msimg32 usp10 uxtheme dwmapi shlwapi)
  # 16 MB of stack for the main thread (only reserved, committed as used): scripts recurse a few
  # thousand calls deep before their own "Stack overflow" error.
  target_link_options(velmora_platform INTERFACE -Wl,--stack,16777216)
else()
  find_package(SQLite3 REQUIRED)
  add_library(velmora::sqlite3 ALIAS SQLite::SQLite3)
  find_package(JPEG REQUIRED)
  add_library(velmora::jpeg ALIAS JPEG::JPEG)
endif()

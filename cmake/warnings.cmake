# Warnings are errors in our own code; sanitizers are live in the host configuration.
set(VELMORA_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# The tests' own code is built without optimisation, the libraries they test as configured: a
# test batch compiles in 10-15 % less CPU time at -O0 than at -Og, and -Og took about a quarter
# less than optimising the tests as much as the libraries.
set(VELMORA_TEST_OPTIONS -O0)
if(NOT WIN32)
  option(VELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
  if(VELMORA_SANITIZE)
    # The optimisations that keep code debuggable and line tables only: sanitizer reports keep
    # file and line, and a library batch compiles under both sanitizers in about a fifth less
    # time than at -O1.
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-Og -g1")
    set(CMAKE_C_FLAGS_RELWITHDEBINFO "-Og -g1")
    # AddressSanitizer already stops null dereferences and reads past an object, and x86-64 reads
    # misaligned data: the null, alignment and object-size checks of the other sanitizer only
    # added a fifth to a quarter of the compile time.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,alignment,object-size
                        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # The tests' own code is not what the sanitizers are here to check: the test programs'
    # files compile uninstrumented and still link with the sanitizers' run-time libraries, so
    # the libraries they test stay instrumented.
    list(APPEND VELMORA_TEST_OPTIONS -fno-sanitize=all)
  else()
    # -O2, as the Windows build: at -O3 GCC 12 takes the standard library's own string copies
    # (`"x" + std::move(s)`) for overflowing or overlapping ones, three kinds of false alarm.
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
  endif()
else()
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
  # The host sanitizers cannot reach Windows code: here the standard library checks its indexes
  # and undefined behaviour traps (an illegal instruction ends the process), with no run-time
  # library, which mingw lacks (hence no vptr check). The null and alignment checks are left
  # out: a null dereference faults under Wine anyway and x86-64 reads misaligned data, and those
  # two made the checks cost about 50 % more compile time instead of about 25 %.
  option(VELMORA_CHECKS "Build with standard library assertions and trapping undefined-behaviour checks" ON)
  if(VELMORA_CHECKS)
    # The checked build is the one the tests run: at -O1 its libraries compile in about two thirds
    # of the time -O2 takes with the checks. Speed is measured in a build without checks.
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -DNDEBUG")
    add_compile_options(-D_GLIBCXX_ASSERTIONS -fsanitize=undefined
                        -fsanitize-undefined-trap-on-error -fno-sanitize=vptr,null,alignment)
    # The libraries' portable code already runs under the host's sanitizers, so here it keeps
    # only the standard library's checks: its batches compile in about an eighth less CPU time.
    # The Windows files and the tests keep the undefined-behaviour traps.
    set(VELMORA_PORTABLE_LIBRARY_OPTIONS -fno-sanitize=undefined)
  endif()
  # Static so that no mingw runtime DLL has to be found under Wine or on a clean Windows.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()

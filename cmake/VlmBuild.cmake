# Build conventions shared by every deliverable.
#
#   vlm_add_library(<target> [NUMERIC] DIRS <dir>... [HIDDEN_DIRS <dir>...]
#                   [LINKS <lib>...] [PUBLIC_LINKS <lib>...])
#     A shared library lib<target>.so from the *.c and *.cpp files of each DIR
#     (relative to the calling folder). Public headers live in ./include; the
#     calling folder is a private include root. NUMERIC turns off floating-point
#     contraction and lets extended-precision values be truncated to integers
#     without switching the x87 rounding mode (SSE3's fisttp, on every x86-64
#     processor since 2005). Each DIR/tests folder with *_test.cpp files becomes one test
#     program labelled <target>, with the folder's other *.cpp files as helpers. Tests in DIR/tests/database need the
#     PostgreSQL cluster and are labelled <target>-database.
#     HIDDEN_DIRS are folders whose names the library keeps out of its
#     exported symbols: their sources are compiled once into the object
#     library <target>_<dir with _ for />, which goes into the shared library
#     and which the folder's tests (and fuzz targets) link to reach them.
#
#   vlm_add_tests(<name> LABEL <label> SOURCES <file>... [LIBS <lib>...])
#     One GoogleTest program registered with CTest as one test. `ctest -L` takes a regular
#     expression, so `-L kpproj` also runs kpproj-database and `-L database`
#     every test that needs the cluster.
#
# The test build (preset "test") is one clang build with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage instrumentation: the
# test programs and the fuzz targets link the same library objects.

set(VLM_WARNINGS -Wall -Wextra)
if(VLM_WERROR)
  list(APPEND VLM_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports impossible overlaps inside std::string copies
# (-Wrestrict false positives in libstdc++); they are not ours to mend.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VLM_WARNINGS -Wno-restrict)
endif()

include(VlmCompilerCache)

# lld links the sanitizer builds' programs in half the time of the default
# linker.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(VLM_LLD ld.lld)
  if(VLM_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(VLM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Bounds-checked standard containers: a read past a vector's size inside its
  # reserved memory is invisible to AddressSanitizer.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VLM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VLM_FUZZ needs clang: configure with the test preset")
  endif()
  # Every object carries the fuzzer's coverage counters, so the fuzz targets
  # link the libraries the tests use; outside a fuzz target the sanitizer
  # runtime answers the coverage callbacks.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VLM_SANITIZE_THREAD)
  if(VLM_SANITIZE)
    message(FATAL_ERROR "VLM_SANITIZE_THREAD cannot be combined with VLM_SANITIZE")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

function(vlm_target_defaults target)
  target_compile_options(${target} PRIVATE ${VLM_WARNINGS})
endfunction()

# Test code is compiled without optimisation and without the fuzzer's
# coverage counters: it is most of the build's compile time, and the code
# under test (the libraries) keeps both.
set(VLM_TEST_CODE_OPTIONS -O0)
if(VLM_FUZZ)
  list(APPEND VLM_TEST_CODE_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()

# The test programs' precompiled header: GoogleTest and the standard library
# it includes, compiled once with the flags every test program shares.
function(vlm_make_test_pch)
  if(NOT VLM_TESTS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  find_path(VLM_GTEST_INCLUDE gtest/gtest.h REQUIRED)
  set(header "${VLM_GTEST_INCLUDE}/gtest/gtest.h")
  add_library(vlm_test_pch OBJECT "${header}")
  set_source_files_properties("${header}" TARGET_DIRECTORY vlm_test_pch PROPERTIES LANGUAGE CXX)
  # Test programs are position-independent executables; the header must be too.
  set_target_properties(vlm_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(vlm_test_pch PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${VLM_TEST_CODE_OPTIONS}
    -x c++-header "SHELL:-Xclang -fno-pch-timestamp")
  target_link_libraries(vlm_test_pch PRIVATE GTest::gtest)
  # Test objects wait for a utility target: a dependency on the object
  # library alone would not order their compiles after the header's.
  add_custom_target(vlm_test_pch_built)
  add_dependencies(vlm_test_pch_built vlm_test_pch)
endfunction()
vlm_make_test_pch()

# The test programs' runner: database tests get a database of their own.
set(VLM_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/../tests/support/own-database")

function(vlm_add_tests name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT VLM_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  vlm_target_defaults(${name})
  target_compile_options(${name} PRIVATE ${VLM_TEST_CODE_OPTIONS})
  # Test files compile in batches: each file parses the same large headers,
  # so a batch costs little more than one of its files.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(${name} PRIVATE ${T_LIBS} vlm_test_support GTest::gtest GTest::gtest_main)
  if(TARGET vlm_test_pch)
    add_dependencies(${name} vlm_test_pch_built)
    target_compile_options(${name} PRIVATE "SHELL:-include-pch $<TARGET_OBJECTS:vlm_test_pch>")
  endif()
  # One CTest entry per program: a sanitizer-built process is slow to start,
  # so each program runs its cases in one go. Programs that need the cluster
  # each run in a database of their own, made for the run and dropped after.
  if(T_LABEL MATCHES "-database$")
    add_test(NAME ${name} COMMAND "${VLM_TEST_RUNNER}" ${name} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}")
endfunction()

# The *.c and *.cpp files of a folder of the calling directory, in `out`.
# A library the worker or the location engine loads by name: linked into
# the lib folder of the build's home folder (its allow-list is
# worker/etc/ssa_allow.list), where the home's programs find it.
function(vlm_home_library target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/home/lib"
    COMMAND ${CMAKE_COMMAND} -E create_symlink "$<TARGET_FILE:${target}>"
      "${CMAKE_BINARY_DIR}/home/lib/$<TARGET_FILE_NAME:${target}>")
endfunction()

function(vlm_folder_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c"
    "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Options of the NUMERIC libraries (see vlm_add_library); their test
# programs take only the first, as the tests' precompiled header does not
# have the second.
set(VLM_NUMERIC_OPTIONS -ffp-contract=off -msse3)

function(vlm_add_library target)
  cmake_parse_arguments(L "NUMERIC" "" "DIRS;HIDDEN_DIRS;LINKS;PUBLIC_LINKS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    vlm_folder_sources(found ${dir})
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()

  add_library(${target} SHARED ${sources})
  set(compiled ${target})
  foreach(dir IN LISTS L_HIDDEN_DIRS)
    string(REPLACE "/" "_" suffix "${dir}")
    vlm_folder_sources(found ${dir})
    add_library(${target}_${suffix} OBJECT ${found})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_${suffix}>)
    list(APPEND compiled ${target}_${suffix})
  endforeach()
  foreach(part IN LISTS compiled)
    target_include_directories(${part}
      PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
      PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${part} PUBLIC ${L_PUBLIC_LINKS} PRIVATE ${L_LINKS})
    vlm_target_defaults(${part})
    if(L_NUMERIC)
      target_compile_options(${part} PRIVATE ${VLM_NUMERIC_OPTIONS})
    endif()
  endforeach()

  if(NOT VLM_TESTS)
    return()
  endif()
  foreach(dir IN LISTS L_DIRS L_HIDDEN_DIRS)
    string(REPLACE "/" "_" suffix "${dir}")
    foreach(kind IN ITEMS tests tests/database)
      file(GLOB test_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${kind}/*_test.cpp")
      if(NOT test_sources)
        continue()
      endif()
      # Other sources of the folder are shared helpers (fakes, fixtures).
      file(GLOB helper_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${kind}/*.cpp")
      list(REMOVE_ITEM helper_sources ${test_sources})
      list(APPEND test_sources ${helper_sources})
      set(label ${target})
      set(name ${target}_${suffix}_tests)
      if(kind STREQUAL "tests/database")
        set(label ${target}-database)
        set(name ${name}_db)
      endif()
      set(reached ${target})
      if(dir IN_LIST L_HIDDEN_DIRS)
        list(APPEND reached ${target}_${suffix})
      endif()
      vlm_add_tests(${name} LABEL ${label} SOURCES ${test_sources}
        LIBS ${reached} ${L_LINKS} ${L_PUBLIC_LINKS})
      target_include_directories(${name} PRIVATE
        "${CMAKE_CURRENT_SOURCE_DIR}"
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests")
      if(L_NUMERIC)
        target_compile_options(${name} PRIVATE -ffp-contract=off)
      endif()
    endforeach()
  endforeach()
endfunction()

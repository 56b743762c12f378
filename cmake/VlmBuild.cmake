# Build conventions shared by every deliverable.
#
#   vlm_add_library(<target> [NUMERIC] DIRS <dir>... [LINKS <lib>...] [PUBLIC_LINKS <lib>...])
#     A shared library lib<target>.so from the *.c and *.cpp files of each DIR
#     (relative to the calling folder). Public headers live in ./include; the
#     calling folder is a private include root. NUMERIC turns off floating-point
#     contraction. Each DIR/tests folder with *_test.cpp files becomes one test
#     program labelled <target>, with the folder's other *.cpp files as helpers. Tests in DIR/tests/database need the
#     PostgreSQL cluster and are labelled <target>-database.
#
#   vlm_add_tests(<name> LABEL <label> SOURCES <file>... [LIBS <lib>...])
#     One GoogleTest program registered with CTest as one test. `ctest -L` takes a regular
#     expression, so `-L kpproj` also runs kpproj-database and `-L database`
#     every test that needs the cluster.

set(VLM_WARNINGS -Wall -Wextra)
if(VLM_WERROR)
  list(APPEND VLM_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports impossible overlaps inside std::string copies
# (-Wrestrict false positives in libstdc++); they are not ours to mend.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VLM_WARNINGS -Wno-restrict)
endif()

if(VLM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Bounds-checked standard containers: a read past a vector's size inside its
  # reserved memory is invisible to AddressSanitizer.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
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

function(vlm_add_tests name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT VLM_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  vlm_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # Tests find their fixtures from the source root; __FILE__ may be relative under ccache.
  target_compile_definitions(${name} PRIVATE VLM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Helpers every test may use (vlm_temp_folder.h).
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  # One CTest entry per program: a sanitizer-built process is slow to start,
  # so each program runs its cases in one go.
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}")
  # Programs sharing the test cluster run one at a time: each prepares the
  # database with vlmoci-setup, whose replacement of the compatibility views
  # deadlocks with another program's dictionary queries.
  if(T_LABEL MATCHES "-database$")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK vlm_test_cluster)
  endif()
endfunction()

function(vlm_add_library target)
  cmake_parse_arguments(L "NUMERIC" "" "DIRS;LINKS;PUBLIC_LINKS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()

  add_library(${target} SHARED ${sources})
  target_include_directories(${target}
    PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${L_PUBLIC_LINKS} PRIVATE ${L_LINKS})
  vlm_target_defaults(${target})
  if(L_NUMERIC)
    target_compile_options(${target} PRIVATE -ffp-contract=off)
  endif()

  if(NOT VLM_TESTS)
    return()
  endif()
  foreach(dir IN LISTS L_DIRS)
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
      vlm_add_tests(${name} LABEL ${label} SOURCES ${test_sources}
        LIBS ${target} ${L_LINKS} ${L_PUBLIC_LINKS})
      target_include_directories(${name} PRIVATE
        "${CMAKE_CURRENT_SOURCE_DIR}"
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests")
      if(L_NUMERIC)
        target_compile_options(${name} PRIVATE -ffp-contract=off)
      endif()
    endforeach()
  endforeach()
endfunction()

# The compiler cache, keyed so that clones of one commit in different folders
# share its entries: paths under the source root are hashed relative to it,
# the build folder is not hashed, and objects name their sources (debug
# information, __FILE__) relative to the source root. The test programs'
# precompiled header is made from a system header, so it is the same file in
# every clone. The cache keys objects by the dependencies the compiler lists
# (depend mode) instead of running the preprocessor first: a miss, which is
# every compile of a cold build, costs the compile alone.
string(APPEND CMAKE_C_FLAGS " -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
string(APPEND CMAKE_CXX_FLAGS " -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(VLM_COMPILER_LAUNCHER env
    "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
    CCACHE_NOHASHDIR=true
    CCACHE_DEPEND=true
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${VLM_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VLM_COMPILER_LAUNCHER})
endif()

# How the libraries are built (see README, "Building by hand"):
# - shared in Debug, so that each test program links in a moment instead of
#   copying the whole program into itself; static otherwise (one program file);
# - in unity batches: a batch's files are compiled as one, so the Qt headers
#   are read once per batch rather than once per file.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(qp_shared_default ON)
else()
  set(qp_shared_default OFF)
endif()
option(QP_SHARED_LIBS "Build the libraries as shared libraries" ${qp_shared_default})
option(QP_UNITY_BUILD "Compile the libraries in unity batches" ON)
set(QP_UNITY_BATCH_SIZE 8 CACHE STRING "Files of a library compiled as one")
if(QP_SHARED_LIBS)
  set(QP_LIBRARY_TYPE SHARED)
else()
  set(QP_LIBRARY_TYPE STATIC)
endif()

# Debug information costs a quarter of each compile and most of each link;
# scripts/test, which only runs the tests, builds without it. Configure with
# QP_DEBUG_INFO=ON (the default) to step through the program in a debugger.
option(QP_DEBUG_INFO "Debug builds carry debug information (-g)" ON)
if(NOT QP_DEBUG_INFO)
  string(REGEX REPLACE "(^| )-g[0-9]?( |$)" " " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  string(APPEND CMAKE_CXX_FLAGS_DEBUG " -g0")
endif()

# The gold linker (part of binutils) links a test program in a third of the
# time of the default one, mostly its debug information.
set(QP_LINKER gold CACHE STRING "Linker for -fuse-ld= (empty: the compiler's default)")
if(QP_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${QP_LINKER}" qp_uses_ld_${QP_LINKER})
  if(qp_uses_ld_${QP_LINKER})
    add_link_options(-fuse-ld=${QP_LINKER})
  endif()
endif()

# qp_unity_build(<target>): compiles the target in unity batches. The launcher
# compiles a batch file by file when two of its files define a file-local
# helper of the same name, so that adding a file never breaks another's build.
function(qp_unity_build target)
  if(QP_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${QP_UNITY_BATCH_SIZE}
      CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/unity-compile;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# qp_add_library(<target> <folder> <dependencies...>)
# Globs the folder's sources (not its sub-folders that are libraries of their
# own: ui/). An empty folder still gives a target so that dependents link.
function(qp_add_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  file(GLOB subdirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*)
  foreach(sub ${subdirs})
    get_filename_component(name ${sub} NAME)
    if(IS_DIRECTORY ${sub} AND NOT name STREQUAL "ui")
      file(GLOB subsources CONFIGURE_DEPENDS ${sub}/*.cpp ${sub}/*.h)
      list(APPEND sources ${subsources})
    endif()
  endforeach()
  list(FILTER sources INCLUDE REGEX ".*\\.(cpp|h)$")
  set(has_cpp FALSE)
  foreach(s ${sources})
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${target} ${QP_LIBRARY_TYPE} ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARGN})
    if(QP_LIBRARY_TYPE STREQUAL "SHARED")
      # Each library names every library it uses: a missing one fails here,
      # not only in the static link of the Release program.
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    qp_unity_build(${target})
  else()
    add_library(${target} INTERFACE ${sources})
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# qp_add_tests(<folder>): every tests/<folder>/tst_*.cpp becomes one Qt Test
# executable registered with CTest, run headless with its own settings folder
# and its own temporary folder (a program's start-up clears what it finds in
# the temporary folder, which would pull files from under a test run beside it).
# Its test class is moc'ed from the file alone (it ends with
# `#include "tst_<name>.moc"`): moc needs no header for a test class, and
# AUTOMOC would read every Qt header again for each of the test programs.
function(qp_add_tests folder)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    string(REPLACE "/" "_" prefix ${folder})
    set(target ${prefix}_${name})
    set(moc_dir ${CMAKE_BINARY_DIR}/tests/moc/${target})
    # Ninja makes an output's folder, the Makefile generators do not.
    file(MAKE_DIRECTORY ${moc_dir})
    add_custom_command(OUTPUT ${moc_dir}/${name}.moc
                       COMMAND Qt6::moc ${src} -o ${moc_dir}/${name}.moc
                       DEPENDS ${src} Qt6::moc VERBATIM)
    add_executable(${target} ${src} ${moc_dir}/${name}.moc)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    target_include_directories(${target} PRIVATE ${moc_dir})
    target_link_libraries(${target} PRIVATE qp_testsupport)
    if(QP_TEST_PCH)
      target_precompile_headers(${target} REUSE_FROM qp_testsupport)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set(home ${CMAKE_BINARY_DIR}/testhome/${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_RUNTIME_DIR=${home}/run;TMPDIR=${home}/tmp;QP_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;QP_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      TIMEOUT 600)
    file(MAKE_DIRECTORY ${home}/config ${home}/run ${home}/tmp)
  endforeach()
endfunction()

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
set(QP_UNITY_BATCH_SIZE 16 CACHE STRING "Files of a library compiled as one")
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

# Precompiled headers of the libraries: the Qt and standard headers nearly
# every unity batch reads, parsed once for all of them rather than once per
# batch. Two of them, each made by a target of its own that defines no macro
# but the Qt modules' (GCC takes a precompiled header only where every macro
# defined when it was made is defined alike; a macro it never reads, as the
# libraries' *_EXPORTS, may be added): one for the libraries without widgets,
# one with the widget headers for the window libraries. Each file still
# includes what it uses: the build must pass with QP_PCH=OFF.
option(QP_PCH "Precompile the Qt and standard headers of the libraries" ON)
set(QP_PCH_CORE
    <algorithm> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QDate> <QDateTime> <QFile> <QHash> <QList> <QMap> <QObject> <QPair> <QSet>
    <QSqlDatabase> <QSqlQuery> <QString> <QStringList> <QStringView> <QTime> <QVariant>
    <QVariantList> <QVariantMap>)
set(QP_PCH_WIDGETS
    ${QP_PCH_CORE}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QHBoxLayout> <QHeaderView>
    <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPushButton> <QTableView> <QTreeWidget>
    <QVBoxLayout> <QWidget>)

# qp_links_widgets(<target> <variable>): whether the target links Qt Widgets,
# itself or through one of our libraries.
function(qp_links_widgets target out)
  set(${out} FALSE PARENT_SCOPE)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(l ${links})
    if(l STREQUAL "Qt6::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${l} AND l MATCHES "^qp_")
      qp_links_widgets(${l} found)
      if(found)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# qp_pch_target(<CORE|WIDGETS> <variable>): the target that makes that
# precompiled header, made on first use.
function(qp_pch_target kind out)
  string(TOLOWER "qp_pch_${kind}" name)
  if(NOT TARGET ${name})
    set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Makes the precompiled header of its target.\n")
    endif()
    add_library(${name} OBJECT ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    if(kind STREQUAL "WIDGETS")
      target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Sql Qt6::Widgets)
    else()
      target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Sql)
    endif()
    target_precompile_headers(${name} PRIVATE ${QP_PCH_${kind}})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# qp_library_pch(<target>): the target reads the precompiled header of its kind.
function(qp_library_pch target)
  if(NOT QP_PCH)
    return()
  endif()
  qp_links_widgets(${target} widgets)
  if(widgets)
    qp_pch_target(WIDGETS owner)
  else()
    qp_pch_target(CORE owner)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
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
    qp_library_pch(${target})
  else()
    add_library(${target} INTERFACE ${sources})
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# qp_same_in_every_build(<target>): a test target compiles with the same
# command in every build folder, so that ccache serves one build's compiles to
# another (scripts/test's build-make/ after build/): Qt Test's build folder
# macro, otherwise the target's own folder, names the tests' source folder
# (it only serves QFINDTESTDATA, which the tests do not use).
function(qp_same_in_every_build target)
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_SOURCE_DIR}/tests)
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
    set_target_properties(${target} PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    qp_same_in_every_build(${target})
    target_include_directories(${target} PRIVATE ${moc_dir})
    target_link_libraries(${target} PRIVATE qp_testsupport)
    if(QP_TEST_PCH)
      target_precompile_headers(${target} REUSE_FROM qp_testsupport)
    endif()
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(home ${CMAKE_BINARY_DIR}/testhome/${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_RUNTIME_DIR=${home}/run;TMPDIR=${home}/tmp;QP_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;QP_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      TIMEOUT 600)
    file(MAKE_DIRECTORY ${home}/config ${home}/run ${home}/tmp)
  endforeach()
endfunction()

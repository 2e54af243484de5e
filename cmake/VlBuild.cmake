# Build conventions shared by every target of the tree.

find_program(VL_CCACHE ccache)
if(VL_CCACHE)
  # Paths relative to the source folder, so several checkouts share one cache; code that takes
  # the precompiled header is cached too (its defines and time macros are not compared).
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
               CCACHE_SLOPPINESS=pch_defines,time_macros ${VL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# lld, where it is installed, links the tree's hundreds of programs and modules in a fraction
# of the default linker's time.
find_program(VL_LLD ld.lld)
if(VL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Each module keeps its own copy of what it compiles in; only what a module
# exports on purpose is visible outside it.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Everything that lands in the install folder finds its siblings beside itself.
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Build outputs mirror the flat install folder, so tests can run the tree as built.
set(VL_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VL_STAGE_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${VL_STAGE_DIR})
set(CMAKE_BUILD_RPATH "${VL_STAGE_DIR}")

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${CMAKE_SOURCE_DIR}/dist CACHE PATH "install folder" FORCE)
endif()

option(VL_SANITIZE "build with AddressSanitizer and UBSan" OFF)
if(VL_SANITIZE)
  # Line tables only (-g1): the sanitizers' reports still name function, file and line, at a
  # fraction of the full debug information's size.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

include(GoogleTest)

# A platform library: process-wide state (error info, the registry, windows) lives
# once per process, so these are shared libraries (libvl_<name>.so) beside the modules.
function(vl_platform_library name)
  add_library(vl_${name} SHARED ${ARGN})
  target_include_directories(vl_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(vl_${name} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  install(TARGETS vl_${name} LIBRARY DESTINATION .)
endfunction()

# A static library of our own: position independent, so any deliverable can take it in.
function(vl_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# A deliverable library (Name.so, no "lib" prefix), installed beside the programs.
function(vl_module name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  install(TARGETS ${name} LIBRARY DESTINATION .)
endfunction()

# A deliverable program, installed into the install folder.
function(vl_program name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# A GoogleTest program with its CTest label (unit, gui, browser, e2e).
# vl_test(NAME name LABEL unit SOURCES ... LIBS ... [RESOURCE_LOCK lock] [TIMEOUT s] [SERIAL])
# SERIAL: run with no other test at the same time (a test that times its peers' answers).
function(vl_test)
  cmake_parse_arguments(T "SERIAL" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS;RESOURCE_LOCK;DEPENDS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(VL_SANITIZE AND T_LABEL STREQUAL "browser")
    # The sanitizer build never runs the browser label: built only on request there.
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(T_DEPENDS)
    add_dependencies(${T_NAME} ${T_DEPENDS})
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    VL_STAGE_DIR="${VL_STAGE_DIR}" VL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(props LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  # Listing the tests of a sanitizer build on a busy machine may take longer than the default 5 s.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# Data files that belong in a folder of the install folder (Config, script, ...).
# They are copied into the build's stage folder too, so tests see the same layout.
function(vl_data folder)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE)
    get_filename_component(fname ${f} NAME)
    configure_file(${abs} ${VL_STAGE_DIR}/${folder}/${fname} COPYONLY)
    install(FILES ${abs} DESTINATION ${folder})
  endforeach()
endfunction()

# A whole folder of data (the browser extension, html pages ...).
function(vl_data_dir src folder)
  file(GLOB_RECURSE files RELATIVE ${src} CONFIGURE_DEPENDS ${src}/*)
  foreach(f IN LISTS files)
    configure_file(${src}/${f} ${VL_STAGE_DIR}/${folder}/${f} COPYONLY)
  endforeach()
  install(DIRECTORY ${src}/ DESTINATION ${folder})
endfunction()

# Adds every folder beside the calling CMakeLists.txt that has a CMakeLists.txt of its own,
# in name order.
function(vl_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

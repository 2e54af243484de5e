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
# The test labels whose programs a build makes; the others' programs are built only on request
# (their tests then show as not built). Empty: every label.
set(VL_TEST_LABELS "" CACHE STRING "test labels whose programs are built (empty: all)")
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

# The host of a precompiled header that other targets reuse: an object library of one empty source.
function(vl_pch_host host)
  set(source ${CMAKE_BINARY_DIR}/vl_pch_host.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The host of a precompiled header: nothing of its own.\n")
  endif()
  add_library(${host} OBJECT ${source})
endfunction()

# The test programs take a precompiled header of GoogleTest, made once per set of flags and
# reused by every program built with that set. As with the wx header (platform/ui/WxWidgets.cmake),
# a precompiled header serves only code built with the same position-independence and visibility
# and with no define it lacks that its headers test: the toolkit's -pthread (_REENTRANT) and
# _FILE_OFFSET_BITS change the system headers. So the host of each header takes the compile
# definitions and options the program's libraries bring, and defines nothing of its own. A source
# that includes no GoogleTest header (code under test built into the program) and defines no test
# is compiled as before, with nothing prepended.
set(VL_TEST_PCH ${CMAKE_CURRENT_LIST_DIR}/gtestpch.h)

# The compile definitions and options that the libraries linked into target pass on to it.
function(vl_linked_flags target out_definitions out_options)
  set(definitions)
  set(options)
  set(seen)
  get_target_property(pending ${target} LINK_LIBRARIES)
  while(pending)
    list(POP_FRONT pending library)
    # A group or a feature ($<LINK_GROUP:RESCAN,a,b>) passes on its libraries' flags; what a
    # static library links only to be linked ($<LINK_ONLY:x>) passes on none.
    if(library MATCHES "^\\$<LINK_(GROUP|LIBRARY):[^,>]*,(.*)>$")
      string(REPLACE "," ";" members "${CMAKE_MATCH_2}")
      list(PREPEND pending ${members})
      continue()
    endif()
    if(NOT TARGET "${library}" OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    foreach(kind IN ITEMS definitions options)
      string(TOUPPER ${kind} property)
      get_target_property(values ${library} INTERFACE_COMPILE_${property})
      if(values)
        list(APPEND ${kind} ${values})
      endif()
    endforeach()
    get_target_property(linked ${library} INTERFACE_LINK_LIBRARIES)
    if(linked)
      list(APPEND pending ${linked})
    endif()
  endwhile()
  set(${out_definitions} ${definitions} PARENT_SCOPE)
  set(${out_options} ${options} PARENT_SCOPE)
endfunction()

# Of those flags, the ones a precompiled header of GoogleTest depends on: every option but the
# definitions, and of the definitions only the reserved names (_FILE_OFFSET_BITS, ...) and
# GoogleTest's own, the ones its headers and the system's test. Sorted, so that one set of flags
# is one key whatever order the libraries list them in.
function(vl_header_flags target out_definitions out_options)
  vl_linked_flags(${target} linked_definitions linked_options)
  set(definitions)
  set(options)
  foreach(option IN LISTS linked_options)
    if(option MATCHES "^-D(.*)")
      list(APPEND linked_definitions ${CMAKE_MATCH_1})
    else()
      list(APPEND options ${option})
    endif()
  endforeach()
  foreach(definition IN LISTS linked_definitions)
    if(definition MATCHES "^(_|GTEST_)")
      list(APPEND definitions ${definition})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES definitions)
  list(SORT definitions)
  list(REMOVE_DUPLICATES options)
  set(${out_definitions} ${definitions} PARENT_SCOPE)
  set(${out_options} ${options} PARENT_SCOPE)
endfunction()

function(vl_test_pch target)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  if(reused OR own)
    return()
  endif()
  vl_header_flags(${target} definitions options)
  get_target_property(target_options ${target} COMPILE_OPTIONS)
  if(NOT target_options)
    set(target_options)
  endif()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  get_target_property(inlines_hidden ${target} VISIBILITY_INLINES_HIDDEN)
  string(MD5 key "${visibility}|${inlines_hidden}|${target_options}|${options}|${definitions}")
  string(SUBSTRING ${key} 0 8 key)
  set(host vl_test_pch_${key})
  if(NOT TARGET ${host})
    vl_pch_host(${host})
    # Built only for the programs that take it (the sanitizer build leaves some out).
    set_target_properties(${host} PROPERTIES EXCLUDE_FROM_ALL ON
      COMPILE_OPTIONS "${target_options};${options}" POSITION_INDEPENDENT_CODE OFF
      CXX_VISIBILITY_PRESET ${visibility} VISIBILITY_INLINES_HIDDEN ${inlines_hidden})
    target_compile_options(${host} PRIVATE -fPIE)
    target_compile_definitions(${host} PRIVATE ${definitions})
    target_include_directories(${host} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(${host} PRIVATE ${VL_TEST_PCH})
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    set(tests)
    if(EXISTS ${path})
      file(STRINGS ${path} tests REGEX "^[ \t]*(#[ \t]*include[ \t]*[<\"](gtest|gmock)/|(TEST|TEST_F|TEST_P|TYPED_TEST)[ \t]*\\()")
    endif()
    if(NOT tests)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  target_precompile_headers(${target} REUSE_FROM ${host})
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
  if(VL_TEST_LABELS AND NOT T_LABEL IN_LIST VL_TEST_LABELS)
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(T_DEPENDS)
    add_dependencies(${T_NAME} ${T_DEPENDS})
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    VL_STAGE_DIR="${VL_STAGE_DIR}" VL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Once every library of the tree is known (their flags choose the header's host), unless the
  # program takes the wx header by then. (A deferred call reads its variables when it runs.)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL vl_test_pch [[${T_NAME}]])")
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

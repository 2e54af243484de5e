# Checks over the whole tree, run by ctest with the label "tree" (the test command runs them;
# the sanitizer run leaves them out, as they read sources and built libraries, not behaviour).

# Every tracked C++ file is laid out as .clang-format says.
add_test(NAME tree_format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check/format)
set_tests_properties(tree_format PROPERTIES LABELS tree)

# No strong symbol is defined in two static libraries of the tree (nm over each of them).
function(vl_static_libraries dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND found "$<TARGET_FILE:${target}>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vl_static_libraries(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
vl_static_libraries(${CMAKE_SOURCE_DIR} vl_all_static_libraries)
list(JOIN vl_all_static_libraries "\n" vl_static_listing)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/static_libraries.txt CONTENT "${vl_static_listing}\n")
add_test(NAME tree_one_definition_symbols
         COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/scripts/check/one_definition_symbols.py
                 ${CMAKE_BINARY_DIR}/static_libraries.txt)
set_tests_properties(tree_one_definition_symbols PROPERTIES LABELS tree)

# No two non-test headers define a class, IID or CLSID of one name in one namespace.
add_test(NAME tree_one_definition_headers
         COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/scripts/check/one_definition_headers.py ${CMAKE_SOURCE_DIR})
set_tests_properties(tree_one_definition_headers PROPERTIES LABELS tree)

# No source of a lower layer includes a header of a layer above it (client → rpa,
# client/win → client/web, client/web/webcommon → client/web/calvor).
add_test(NAME tree_include_floors
         COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/scripts/check/include_floors.py ${CMAKE_SOURCE_DIR})
set_tests_properties(tree_include_floors PROPERTIES LABELS tree)

# Entry log lines take their name from the compiler, not from a typed "Entering" text.
add_test(NAME tree_entry_literals COMMAND ${CMAKE_SOURCE_DIR}/scripts/check/entry_literals)
set_tests_properties(tree_entry_literals PROPERTIES LABELS tree)

# The IDE asks for its resources by the names of client/ide/vantrel/resourceids.h, never by number.
add_test(NAME tree_resource_names COMMAND ${CMAKE_SOURCE_DIR}/scripts/check/resource_names)
set_tests_properties(tree_resource_names PROPERTIES LABELS tree)

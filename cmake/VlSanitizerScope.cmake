# The sanitizer build runs the unit, e2e and gui labels only: the programs of browser tests
# registered with add_test (a test named as its program) are built there only on request.
# vl_test does the same for its own browser tests; bench/ is added without its programs.
function(vl_exclude_browser_programs dir)
  get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    if(labels STREQUAL "browser" AND TARGET ${test})
      set_target_properties(${test} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vl_exclude_browser_programs(${subdir})
  endforeach()
endfunction()
if(VL_SANITIZE)
  vl_exclude_browser_programs(${CMAKE_SOURCE_DIR})
endif()

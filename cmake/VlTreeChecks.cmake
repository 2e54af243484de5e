# Checks over the whole tree, run by ctest with the label "tree" (the test command runs them;
# the sanitizer run leaves them out, as they read sources and built libraries, not behaviour).

# Every tracked C++ file is laid out as .clang-format says.
add_test(NAME tree_format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check/format)
set_tests_properties(tree_format PROPERTIES LABELS tree)

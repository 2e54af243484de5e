# A request test program in a folder of its own, with a private Config.xml beside it
# (testing/testenv.h); its tests take a lock of their own, since they rewrite that file.
function(vl_request_test name)
  vl_test(NAME ${name} LABEL unit RESOURCE_LOCK ${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${name})
endfunction()

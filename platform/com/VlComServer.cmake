# vl_com_server(Name sources...): an in-process server library Name.so (a deliverable, beside
# the programs) that `cmake --install` registers with the installed regsvr into the registry
# store of the installing user ($VL_REGISTRY_FILE when set).
function(vl_com_server name)
  vl_module(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vl_com)
  install(CODE "
    if(DEFINED ENV{DESTDIR} AND NOT \"\$ENV{DESTDIR}\" STREQUAL \"\")
      message(STATUS \"Not registering ${name}.so: installing into DESTDIR\")
    else()
      execute_process(COMMAND \"\${CMAKE_INSTALL_PREFIX}/regsvr\" -s \"\${CMAKE_INSTALL_PREFIX}/${name}.so\"
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"Registering ${name}.so failed (see the message above)\")
      endif()
      message(STATUS \"Registered: \${CMAKE_INSTALL_PREFIX}/${name}.so\")
    endif()")
endfunction()

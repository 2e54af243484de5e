# Language libraries: a resource script compiled by vlrc into a shared library that
# carries the resource section and exports VlResourceSection.
#
#   vl_language_library(FerrundEn ferrund/FerrundEn.vrc)            -> rc/FerrundEn.so
#   vl_language_library(Sample tests/sample.vrc OUTPUT_DIR <dir> NO_INSTALL)
#   vl_language_contract(Ferrund a.vrc b.vrc c.vrc [REQUIRE required.ids [IDS resourceids.h]])
#     (the build fails when their ids differ, when one lacks what the list requires, or
#     when an id the code's header names is missing from the list or from a library)

function(vl_language_library name script)
  cmake_parse_arguments(L "NO_INSTALL" "OUTPUT_DIR" "" ${ARGN})
  if(NOT L_OUTPUT_DIR)
    set(L_OUTPUT_DIR ${VL_STAGE_DIR}/rc)
  endif()
  get_filename_component(script ${script} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${out}.res ${out}.c
    COMMAND vlrc compile ${script} ${out}.res ${out}.c ${out}.d
    DEPENDS vlrc ${script}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${name}")
  set_source_files_properties(${out}.c PROPERTIES OBJECT_DEPENDS ${out}.res)
  add_library(${name} SHARED ${out}.c)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${L_OUTPUT_DIR})
  if(NOT L_NO_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION rc)
  endif()
endfunction()

function(vl_language_contract deliverable)
  cmake_parse_arguments(C "" "REQUIRE;IDS" "" ${ARGN})
  set(scripts "")
  set(require "")
  if(C_REQUIRE)
    get_filename_component(C_REQUIRE ${C_REQUIRE} ABSOLUTE)
    set(require --require ${C_REQUIRE})
  endif()
  if(C_IDS)
    get_filename_component(C_IDS ${C_IDS} ABSOLUTE)
    list(APPEND require --ids ${C_IDS})
  endif()
  foreach(s IN LISTS C_UNPARSED_ARGUMENTS)
    get_filename_component(s ${s} ABSOLUTE)
    list(APPEND scripts ${s})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${deliverable}.contract)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND vlrc check ${require} ${scripts}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS vlrc ${scripts} ${C_REQUIRE} ${C_IDS}
    COMMENT "Checking that the ${deliverable} language libraries carry the same ids")
  add_custom_target(${deliverable}_language_contract ALL DEPENDS ${stamp})
endfunction()

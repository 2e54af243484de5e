# Code that includes wx headers takes the precompiled header: vl_wx_pch(target). The link
# targets vl_wx and vl_wx_more are made with the tree's other dependencies (cmake/VlDependencies.cmake).
#
# The header is compiled once per kind of code and reused by every target of that kind. A
# precompiled header serves only code built with the same position-independence (-fPIC for
# libraries, -fPIE for programs), the same symbol visibility and no define it lacks, so each kind
# has a host of its own that defines nothing else. One header per target would dominate the
# build: each is about 160 MB and slow to make.
set(VL_WX_PCH ${CMAKE_CURRENT_LIST_DIR}/wxpch.h CACHE INTERNAL "")
function(vl_wx_pch target)
  get_target_property(type ${target} TYPE)
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(type STREQUAL "EXECUTABLE")
    set(host vl_wx_pch_program_${visibility})
  else()
    set(host vl_wx_pch_library_${visibility})
  endif()
  if(NOT TARGET ${host})
    vl_pch_host(${host})
    target_link_libraries(${host} PRIVATE vl_wx)
    get_target_property(inlines_hidden ${target} VISIBILITY_INLINES_HIDDEN)
    set_target_properties(${host} PROPERTIES CXX_VISIBILITY_PRESET ${visibility} VISIBILITY_INLINES_HIDDEN ${inlines_hidden})
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${host} PRIVATE -fPIE)
    endif()
    target_precompile_headers(${host} PRIVATE ${VL_WX_PCH})
  endif()
  # The header is refused where a define it was made with is missing: no <target>_EXPORTS.
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

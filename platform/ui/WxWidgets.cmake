# Code that includes wx headers takes the precompiled header: vl_wx_pch(target). The link
# targets vl_wx and vl_wx_more are made with the tree's other dependencies (cmake/VlDependencies.cmake).
set(VL_WX_PCH ${CMAKE_CURRENT_LIST_DIR}/wxpch.h CACHE INTERNAL "")
function(vl_wx_pch target)
  target_precompile_headers(${target} PRIVATE ${VL_WX_PCH})
endfunction()

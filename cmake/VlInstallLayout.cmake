# The flat install folder: programs and libraries side by side, with the
# data folders the system expects to find beside its modules.
set(VL_LAYOUT_FOLDERS Config log cache rc image html script Quillmere templates vl_chrome_extention)
foreach(folder IN LISTS VL_LAYOUT_FOLDERS)
  file(MAKE_DIRECTORY ${VL_STAGE_DIR}/${folder})
  install(DIRECTORY DESTINATION ${folder})
endforeach()

# Config.xml's item "iexplore.exe" names the Internet Explorer launcher of the folder:
# the stage folder's now, the install folder's when it is installed.
if(TARGET iexplore AND EXISTS ${VL_STAGE_DIR}/Config/Config.xml)
  include(VlIexplorePath)
  vl_set_iexplore_path(${VL_STAGE_DIR}/Config/Config.xml ${VL_STAGE_DIR}/iexplore)
  install(CODE "
    set(VL_IEXPLORE_CONFIG \"\${CMAKE_INSTALL_PREFIX}/Config/Config.xml\")
    set(VL_IEXPLORE_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/iexplore\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/VlIexplorePath.cmake\")")
endif()

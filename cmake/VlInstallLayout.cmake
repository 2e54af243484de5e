# The flat install folder: programs and libraries side by side, with the
# data folders the system expects to find beside its modules.
set(VL_LAYOUT_FOLDERS Config log cache rc image html script Quillmere templates vl_chrome_extention)
foreach(folder IN LISTS VL_LAYOUT_FOLDERS)
  file(MAKE_DIRECTORY ${VL_STAGE_DIR}/${folder})
  install(DIRECTORY DESTINATION ${folder})
endforeach()

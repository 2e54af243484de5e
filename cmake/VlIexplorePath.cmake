# Writes the launcher's path into Config.xml's item "iexplore.exe". Included at
# configure time for the stage folder, and by the install script with
# VL_IEXPLORE_CONFIG and VL_IEXPLORE_LAUNCHER set for the install folder.
function(vl_set_iexplore_path config launcher)
  file(READ ${config} text)
  string(REPLACE "&" "&amp;" launcher "${launcher}")
  string(REPLACE "\"" "&quot;" launcher "${launcher}")
  string(REPLACE "<" "&lt;" launcher "${launcher}")
  string(REGEX REPLACE "<item name=\"iexplore.exe\" path=\"[^\"]*\"/>"
         "<item name=\"iexplore.exe\" path=\"${launcher}\"/>" text "${text}")
  file(WRITE ${config} "${text}")
endfunction()

if(DEFINED VL_IEXPLORE_CONFIG AND EXISTS "${VL_IEXPLORE_CONFIG}")
  vl_set_iexplore_path("${VL_IEXPLORE_CONFIG}" "${VL_IEXPLORE_LAUNCHER}")
endif()

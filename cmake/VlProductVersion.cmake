# Stamps the product version (VL_PRODUCT_VERSION of the top CMakeLists.txt) into a program: the
# version block that the version functions of client/common/excepthandler read. A program
# without it reports "None VerSion Supprot".
string(REPLACE "." ";" VL_PRODUCT_VERSION_PARTS "${VL_PRODUCT_VERSION}")
list(LENGTH VL_PRODUCT_VERSION_PARTS count)
while(count LESS 4)
  list(APPEND VL_PRODUCT_VERSION_PARTS 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN VL_PRODUCT_VERSION_PARTS ", " VL_PRODUCT_VERSION_LIST)
set(VL_PRODUCT_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/product_version.cpp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_version.cpp.in ${VL_PRODUCT_VERSION_SOURCE} @ONLY)

function(vl_stamp_version target)
  target_sources(${target} PRIVATE ${VL_PRODUCT_VERSION_SOURCE})
endfunction()

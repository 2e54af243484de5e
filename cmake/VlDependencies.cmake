# Every library the tree links, found once for the whole tree. An area links the target
# named beside its library here and never searches for a library itself; a new dependency
# is added here and to its list in scripts/deps/.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)                     # Threads::Threads

# Tests and benchmarks
find_package(GTest REQUIRED)                       # GTest::gtest, GTest::gtest_main
find_package(benchmark REQUIRED)                   # benchmark::benchmark

# Text, data and storage
find_package(jsoncpp CONFIG REQUIRED)              # JsonCpp::JsonCpp
find_package(LibXml2 REQUIRED)                     # LibXml2::LibXml2
find_package(LibXslt REQUIRED)                     # LibXslt::LibXslt
find_package(SQLite3 REQUIRED)                     # SQLite::SQLite3
pkg_check_modules(PCRE2_32 REQUIRED IMPORTED_TARGET libpcre2-32)   # PkgConfig::PCRE2_32
find_package(PNG REQUIRED)                         # PNG::PNG
find_package(JPEG REQUIRED)                        # JPEG::JPEG
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)  # PkgConfig::TINYXML

# Networking and digests
find_package(CURL REQUIRED)                        # CURL::libcurl
find_package(OpenSSL REQUIRED)                     # OpenSSL::Crypto, OpenSSL::SSL
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # PkgConfig::HTTPLIB
find_package(websocketpp CONFIG REQUIRED)          # websocketpp::websocketpp
find_package(Boost REQUIRED COMPONENTS system)     # Boost::system

# Crash reports: unwinding another process with symbols and lines
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)          # PkgConfig::LIBDW

# Display and input
find_package(X11 REQUIRED)                         # X11::X11, X11::Xtst, X11::Xi
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)  # PkgConfig::XKBCOMMON

# The interpreter our Python binding is built for: Debian's /usr/bin/python3, never
# whatever python3 comes first on PATH. pybind11_add_module, pybind11::embed.
set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "the python3 that runs our scripts")
find_package(Python3 REQUIRED COMPONENTS Interpreter Development.Module Development.Embed)
find_package(pybind11 CONFIG REQUIRED)

# wxWidgets (GTK 3) through wx-config, as two interface targets: vl_wx (core, base) for any
# window code, and vl_wx_more (docking, editor, property grid, HTML) for the IDE's panes.
find_program(VL_WX_CONFIG NAMES wx-config REQUIRED)
function(vl_wx_interface name components)
  execute_process(COMMAND ${VL_WX_CONFIG} --cxxflags ${components} OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${VL_WX_CONFIG} --libs ${components} OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  set(includes "")
  set(defines "")
  set(options "")
  foreach(flag IN LISTS cflags)
    if(flag MATCHES "^-I(.*)")
      list(APPEND includes ${CMAKE_MATCH_1})
    elseif(flag MATCHES "^-D(.*)")
      list(APPEND defines ${CMAKE_MATCH_1})
    else()
      list(APPEND options ${flag})
    endif()
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${includes})
  target_compile_definitions(${name} INTERFACE ${defines})
  target_compile_options(${name} INTERFACE ${options})
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()
vl_wx_interface(vl_wx "core,base")
vl_wx_interface(vl_wx_more "aui,stc,propgrid,html,xml,core,base")
# The web view (WebKit2GTK), for the HTML page window (vl_ui_web) only.
vl_wx_interface(vl_wx_webview "webview,core,base")
# The property grid alone, for dialogs that show one.
vl_wx_interface(vl_wx_propgrid "propgrid,core,base")

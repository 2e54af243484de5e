# The libraries of seven or more sources compile as unity builds: their sources are joined
# eight at a time, so the headers they share (the toolkit, the standard library, the HTTP and
# JSON libraries) are read and instantiated once per batch instead of once per source. Names
# private to a source (an unnamed namespace, static) must then differ within the library.
# The batches include their sources by absolute path, so the compiler cache shares them only
# within one checkout: -DVL_UNITY_BUILD=OFF compiles source by source again.
# Not joined, as their sources repeat dialog-resource constants or an enum of one name:
# ferrund_diagnosis, vl_lumbrel_addstep, vl_lumbrel_app; ferrund_objects, as programs take some of its
# sources without ferrund_action, which the rest of them call.
option(VL_UNITY_BUILD "compile the biggest libraries as unity builds" ON)
set(VL_UNITY_TARGETS
  vl_base vl_com vl_user vl_input vl_xml vl_ui vl_mshtml
  vl_textutil vl_crashreport
  vl_webcommon vl_tindral_core ferrund_action
  vl_lumbrel_run varnok_proxies mestrel_objects
  vl_codeedit vl_vantrel_frame vl_vantrel_caseview vl_vantrel_stepparams vl_vantrel_explorer vl_vantrel_settings
  vl_service_core service_unit_tests)
foreach(target IN LISTS VL_UNITY_TARGETS)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "the unity build names ${target}, which the tree no longer has")
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
endforeach()

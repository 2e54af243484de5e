# The targets of four or more sources (libraries, programs and test programs), and the costly
# ones of three, compile as unity builds: their sources are joined eight at a time, so the headers
# they share (the toolkit, the standard library, gtest, the HTTP and JSON libraries) are read and
# instantiated once per batch instead of once per source. Names private to a source (an unnamed
# namespace, static) must then differ within the target. The batches include their sources by
# absolute path, so the compiler cache shares them only within one checkout: -DVL_UNITY_BUILD=OFF
# compiles source by source again. A program that links one of these libraries takes whole batches
# from it: it links every library whose functions the joined sources call (ferrund_objects with
# ferrund_action, as one group).
option(VL_UNITY_BUILD "compile the biggest libraries as unity builds" ON)
set(VL_UNITY_TARGETS
  vl_base vl_com vl_user vl_input vl_xml vl_ui vl_mshtml
  vl_textutil vl_crashreport
  vl_webcommon vl_tindral_core ferrund_action
  vl_lumbrel_run varnok_proxies mestrel_objects
  vl_codeedit vl_vantrel_frame vl_vantrel_caseview vl_vantrel_stepparams vl_vantrel_explorer vl_vantrel_settings
  vl_service_core service_unit_tests
  ferrund_objects ferrund_diagnosis ferrund_input Ferrund vl_lumbrel_addstep vl_lumbrel_app
  vl_vantrel_htmlwnd vl_vantrel_stepdialogs vl_vantrel_action vl_vantrel_automation vl_vantrel_app
  vl_cxml vl_imaging vl_controls vl_imagestatic calvor_core osprel_objects iexplore vlcom winsysd
  user_unit_tests com_tests xml_tests lumbrel_run_unit_tests
  vl_rcformat vl_lumbrel_record vl_vantrel_theme
  cxml_tests calvor_protocol_tests ferrund_input_tests lumbrel_run_service_tests vantrel_stepparams_tests)
foreach(target IN LISTS VL_UNITY_TARGETS)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "the unity build names ${target}, which the tree no longer has")
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
endforeach()

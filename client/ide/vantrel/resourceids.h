#pragma once
// The resource ids the IDE asks its language library for, each once: kind, id, name. The
// build checks every entry against client/rc/vantrel/required.ids and the three libraries
// (a missing one fails the contract step, naming library, kind and id). Resource calls use
// these names, never bare numbers:
//
//   CDialog(AfxGetResourceHandle(), IDD_RENAME, parent);
//   LoadResourceImage(AfxGetResourceHandle(), IDB_BITMAP_HANDPOINTER);
//
// Light on purpose: no toolkit headers, so any file may include it.
#include "platform/base/types.h"

// X(kind, id, name): a numbered resource.
#define VANTREL_RESOURCES(X)                                                      \
  /* dialog templates and the windows made from them */                           \
  X(dialog, 108, IDD_ACTION_VIEW)                                                 \
  X(dialog, 178, IDD_PARAM_NAME)                                                  \
  X(dialog, 222, IDD_NEW_TEST)                                                    \
  X(dialog, 228, IDD_NEW_ACTION)                                                  \
  X(dialog, 291, IDD_WAIT)                                                        \
  X(dialog, 340, IDD_IMAGE)                                                       \
  X(dialog, 378, IDD_CASE_VIEW)                                                   \
  X(dialog, 381, IDD_INPUT_PARAMS)                                                \
  X(dialog, 383, IDD_STEP_PARAMS)                                                 \
  X(dialog, 386, IDD_IDENT_CONFIG)                                                \
  X(dialog, 393, IDD_CHECK_JUMP)                                                  \
  X(dialog, 394, IDD_EXIST_PARAMS)                                                \
  X(dialog, 397, IDD_SCRIPT)                                                      \
  X(dialog, 405, IDD_TEST_REPORT)                                                 \
  X(dialog, 408, IDD_CLOSE_PARAMS)                                                \
  X(dialog, 417, IDD_RANDOM)                                                      \
  X(dialog, 418, IDD_REGISTER)                                                    \
  X(dialog, 420, IDD_NEW_PROJECT)                                                 \
  X(dialog, 422, IDD_HELP)                                                        \
  X(dialog, 425, IDD_BROWSER_PAGE)                                                \
  X(dialog, 1004, IDD_STEP)                                                       \
  X(dialog, 1006, IDD_PROMPT)                                                     \
  X(dialog, 18104, IDD_OUTPUT_PARAMS)                                             \
  X(dialog, 18105, IDD_CHECK_PARAMS)                                              \
  X(dialog, 18106, IDD_NORMAL_PARAMS)                                             \
  X(dialog, 18107, IDD_REPORT_PAGE)                                               \
  X(dialog, 18108, IDD_RUN_PAGE)                                                  \
  X(dialog, 18109, IDD_WAIT_PARAMS)                                               \
  X(dialog, 18110, IDD_RECORD_PAGE)                                               \
  X(dialog, 18111, IDD_LANGUAGE_PAGE)                                             \
  /* templates without a window in the IDE, kept by the libraries */              \
  X(dialog, 318, IDD_LOG)                                                         \
  X(dialog, 391, IDD_LOG_SETTINGS)                                                \
  X(dialog, 398, IDD_RENAME)                                                      \
  X(dialog, 399, IDD_QUOTE_MODULE)                                                \
  X(dialog, 409, IDD_INPUT_PARAMS_SHORT)                                          \
  X(dialog, 423, IDD_TIP)                                                         \
  X(dialog, 18103, IDD_TEXT)                                                      \
  /* menus */                                                                     \
  X(menu, 110, IDR_PANE_MENU)                                                     \
  X(menu, 115, IDR_MAINFRAME_MENU)                                                \
  X(menu, 130, IDR_PARAM_MENU)                                                    \
  X(menu, 201, IDR_CASE_TREE_MENU)                                                \
  X(menu, 240, IDR_TAB_MENU)                                                      \
  X(menu, 271, IDR_DOCK_MENU)                                                     \
  X(menu, 331, IDR_STEP_MENU)                                                     \
  X(menu, 333, IDR_CASE_MENU)                                                     \
  X(menu, 382, IDR_MODULE_TREE_MENU)                                              \
  X(menu, 384, IDR_FLOW_MENU)                                                     \
  X(menu, 385, IDR_NODE_MENU)                                                     \
  /* shortcut tables: the main frame's in every size class, and the copy keys */  \
  X(accelerators, 115, IDR_MAINFRAME_KEYS)                                        \
  X(accelerators, 280, IDR_COPY_KEYS)                                             \
  /* the main toolbar in the three size classes */                                \
  X(toolbar, 115, IDR_TOOLBAR_LARGE)                                              \
  X(toolbar, 116, IDR_TOOLBAR_MEDIUM)                                             \
  X(toolbar, 117, IDR_TOOLBAR_SMALL)                                              \
  /* pictures */                                                                  \
  X(bitmap, 115, IDB_TOOLBAR_LARGE)                                               \
  X(bitmap, 116, IDB_TOOLBAR_MEDIUM)                                              \
  X(bitmap, 117, IDB_TOOLBAR_SMALL)                                               \
  X(bitmap, 327, IDB_BUTTONS_LARGE)                                               \
  X(bitmap, 404, IDB_BUTTONS_MEDIUM)                                              \
  X(bitmap, 407, IDB_BUTTONS_SMALL)                                               \
  X(bitmap, 4002, IDB_BUTTONS_LARGE_HOT)                                          \
  X(bitmap, 403, IDB_BUTTONS_MEDIUM_HOT)                                          \
  X(bitmap, 406, IDB_BUTTONS_SMALL_HOT)                                           \
  X(bitmap, 402, IDB_BUTTONS_LARGE_GREY)                                          \
  X(bitmap, 221, IDB_TREE)                                                        \
  X(bitmap, 376, IDB_PANES)                                                       \
  X(bitmap, 377, IDB_STEP_STATUS)                                                 \
  X(bitmap, 390, IDB_NEW_TEST_CHOICE)                                             \
  X(bitmap, 428, IDB_EXTENSION_HINT)                                              \
  /* icons: the application (the frame's in every size class), documents' tabs */ \
  X(icon, 115, IDI_MAINFRAME)                                                     \
  X(icon, 295, IDI_SMALL)                                                         \
  X(icon, 379, IDI_CASE_DOC)                                                      \
  X(icon, 380, IDI_ACTION_DOC)                                                    \
  /* strings */                                                                   \
  X(string, 115, IDS_APP_TITLE)                                                   \
  X(string, 116, IDS_CASES_LOADING)                                               \
  X(string, 117, IDS_MODULES_LOADING)                                             \
  X(string, 118, IDS_SCRIPT_MODIFIED)                                             \
  X(string, 119, IDS_PRODUCT_NAME)                                                \
  X(string, 120, IDS_PROGRAM_MISSING)                                             \
  X(string, 121, IDS_RESTART_FOR_LANGUAGE)                                        \
  X(string, 122, IDS_SETTINGS)                                                    \
  X(string, 430, IDS_DELETE_SCRIPT)                                               \
  X(string, 432, IDS_DELETE_MODULE_STEPS)                                         \
  X(string, 433, IDS_DELETE_FLOW)                                                 \
  X(string, 434, IDS_NAME_TAKEN)                                                  \
  X(string, 436, IDS_REPORT_GENERATING)                                           \
  X(string, 437, IDS_REPORT_FAILED)                                               \
  X(string, 438, IDS_OPEN_CASE_FIRST)                                             \
  X(string, 439, IDS_NOT_CASE_VIEW)                                               \
  X(string, 440, IDS_NO_RECORDED_STEPS)                                           \
  X(string, 441, IDS_TICK_FLOW)                                                   \
  X(string, 442, IDS_NO_WORKABLE_MODULE)                                          \
  X(string, 443, IDS_MODULE_EXISTS)                                               \
  X(string, 444, IDS_INPUT_NEW_NAME)                                              \
  X(string, 445, IDS_DELETE_MODULE)                                               \
  X(string, 446, IDS_DELETE_FOLDER)                                               \
  X(string, 447, IDS_BROWSER_NOT_FOUND)                                           \
  X(string, 448, IDS_WRONG_PROJECT_NAME)                                          \
  X(string, 449, IDS_INVALID_OPERATION)                                           \
  X(string, 450, IDS_FOLDER_EXISTS)                                               \
  X(string, 451, IDS_PARAM_NAME_EXISTS)                                           \
  X(string, 452, IDS_CASE_EXISTS)                                                 \
  X(string, 453, IDS_TICK_CASE)                                                   \
  X(string, 454, IDS_ALREADY_RUNNING)                                             \
  X(string, 455, IDS_NEW_MODULE_FOLDER)                                           \
  X(string, 456, IDS_NEW_CASE_FOLDER)                                             \
  X(string, 457, IDS_COLUMN_OPERATION)                                            \
  X(string, 458, IDS_COLUMN_PARAMETER)                                            \
  X(string, 459, IDS_COLUMN_OBJECT)                                               \
  X(string, 460, IDS_NODE_MODULE_MISSING)                                         \
  X(string, 18216, IDS_NEW_MODULE)                                                \
  X(string, 18232, IDS_PANE_CASE)                                                 \
  X(string, 18233, IDS_PANE_MODULE)                                               \
  X(string, 18234, IDS_PANE_BACKGROUND)                                           \
  X(string, 18235, IDS_PANE_SIMULATOR)                                            \
  X(string, 18241, IDS_DELETE_CASE)                                               \
  X(string, 27001, IDS_STEPS_NOT_COPIED)                                          \
  X(string, 27002, IDS_FLOWS_UNREADABLE)                                          \
  X(string, 27003, IDS_CASE_FLOWS_UNREADABLE)                                     \
  X(string, 27004, IDS_FLOW_NOT_IN_CASE)                                          \
  X(string, 27005, IDS_FLOW_NODES_UNREADABLE)                                     \
  X(string, 27006, IDS_NODE_NOT_IN_FLOW)                                          \
  X(string, 27007, IDS_NAMED_FLOW_NODES_UNREADABLE)                               \
  X(string, 27008, IDS_ID_NOT_A_NUMBER)                                           \
  X(string, 27009, IDS_PLUGIN_REFUSED)                                            \
  X(string, 27301, IDS_BAD_SYNC_TIMEOUT)                                          \
  X(string, 27302, IDS_SETTINGS_NOT_STORED)                                       \
  X(string, 59137, IDS_INDICATOR_CAP)                                             \
  X(string, 59138, IDS_INDICATOR_NUM)                                             \
  X(string, 59139, IDS_INDICATOR_SCRL)                                            \
  X(string, 59142, IDS_NAME_TOO_LONG)                                             \
  X(string, 59143, IDS_INVALID_NAME)                                              \
  /* the toolbar's expand menu */                                                 \
  X(string, 35001, IDS_CUSTOMIZE)                                                 \
  /* the customise sheet */                                                       \
  X(dialog, 27401, IDD_CUSTOMIZE_COMMANDS)                                        \
  X(dialog, 27402, IDD_CUSTOMIZE_KEYBOARD)                                        \
  X(dialog, 27403, IDD_CUSTOMIZE_OPTIONS)                                         \
  X(string, 9162, IDS_NEW_MENU)                                                   \
  X(string, 9169, IDS_ALL_COMMANDS)                                               \
  X(string, 9174, IDS_BUILTIN_MENUS)                                              \
  X(string, 27400, IDS_CUSTOMIZE_SHEET)                                           \
  X(string, 27404, IDS_TOOLBAR_CATEGORY)                                          \
  X(string, 27405, IDS_KEY_ASSIGNED_TO)

// N(kind, name): a resource filed under its name.
#define VANTREL_NAMED_RESOURCES(N)  \
  N(bitmap, IDB_BITMAP_HANDPOINTER) \
  N(bitmap, IDB_BITMAP_HANDPOINTER_GRAY)

enum : UINT {
#define VANTREL_RESOURCE_ID(kind, id, name) name = id,
  VANTREL_RESOURCES(VANTREL_RESOURCE_ID)
#undef VANTREL_RESOURCE_ID
};

#define VANTREL_RESOURCE_NAME(kind, name) constexpr char name[] = #name;
VANTREL_NAMED_RESOURCES(VANTREL_RESOURCE_NAME)
#undef VANTREL_RESOURCE_NAME

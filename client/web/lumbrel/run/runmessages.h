#pragma once
// Messages between the run thread and the running dialog.
#include "client/common/stepaction/runningstatus.h"  // the interpreter's: a step's status, the script's start
#include "platform/user/winuser.h"

#ifndef IDCANCEL
#define IDCANCEL 2  // the dialog command that closes the running dialog
#endif

#define WM_USER_RUN_FIRST 1199      // thread: play from the first node
#define WM_USER_RUN_NEXT 1200       // thread: the next node; dialog: the node ended normally
#define WM_USER_RUN_NODE 1201       // thread: jump to node wParam; dialog: the node asks for it
#define WM_USER_RUN_CURSOR 1202     // thread (to itself): play the node under the cursor
#define WM_USER_RUN_NEXT_FLOW 1203  // thread: the first node of the next flow
#define WM_USER_RUN_NEXT_CASE 1204  // thread: the first node of the next case; dialog: object not found
#define WM_RUN_MODULE_NAME 1205     // dialog: lParam the module's name (wide text, valid during the send)
#define WM_RUN_MODULE_STEPS 1206    // dialog: lParam the module's id (wide text, valid during the send)

// Messages of the running dialog from other senders.
#define WM_USER_RUN_STOP 1196     // stop, after the question (Alt+F8)
#define WM_USER_RUN_SUSPEND 1197  // suspend or resume (Alt+F9)
#define WM_USER_RUN_RESUME 1198   // hide or show the step list (Alt+F10)
#define WM_HIDE_MAIN_WINDOW 1261  // to the IDE's main window: hide while the run plays
#define WM_DOCK_RUNNING_DLG 1277  // move the dialog between the top and bottom right corners
#define WM_STOP_RUN_HOOK 1280     // end the run hook the dialog started
#define WM_START_RUN_HOOK 1281    // start the run hook: the hook host relays the run's hot keys to the dialog

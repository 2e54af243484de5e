// The exports of the desktop package's server library: class objects, unloading,
// registration and shut-down.
#include "client/win/mestrel/find/standardwindowsclient.h"
#include "client/win/mestrel/objects/containers.h"
#include "client/win/mestrel/objects/mestrelcom.h"
#include "client/win/mestrel/objects/properties.h"
#include "platform/com/server.h"

// The desktop packages answer E_FAIL, not S_FALSE, while objects live.
VL_EXPORT_COM_SERVER_BUSY_AS(E_FAIL, CMestrelCom, CDialogExEx, CWindowEx, CStaticEx, CWinButtonEx, CWinCheckBoxEx,
                             CWinComboBoxExEx, CWinEditEx, CWinRadioButtonEx, CWinCalendarEx, CWinEditorEx, CWinListEx,
                             CWinListViewEx, CWinMenuEx, COsprelEx, CWinScrollBarEx, CWinSpinEx, CWinStatusBarEx,
                             CWinTabEx, CWinToolbarEx, CWinTreeViewExEx, CSystemUtilEx, CWinProperty,
                             CPropertyContainer, COsprelContainer, CVlPropertyContainer, CVlProperty)

// The last CoUninitialize of the process: the Windows object server goes with the package.
extern "C" VL_EXPORT void VlServerShutdown() { CStandardWindowsClient::Shutdown(); }

#pragma once
// Common controls: the styles, messages and item structures other processes use to read
// and drive a program's controls. The window layer carries every structure below (and
// its text) across processes both ways, never past the capacity the sender gives.
#include <string>

#include "platform/base/systime.h"
#include "platform/user/winuser.h"

// ---- button ----------------------------------------------------------------
#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define BS_CHECKBOX 0x0002L
#define BS_AUTOCHECKBOX 0x0003L
#define BS_RADIOBUTTON 0x0004L
#define BS_3STATE 0x0005L
#define BS_AUTO3STATE 0x0006L
#define BS_GROUPBOX 0x0007L
#define BS_AUTORADIOBUTTON 0x0009L
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2
#define BN_CLICKED 0

// ---- edit and static --------------------------------------------------------
#define ES_MULTILINE 0x0004L
#define ES_PASSWORD 0x0020L
#define ES_READONLY 0x0800L
#define EN_CHANGE 0x0300

// ---- list box and combo box -------------------------------------------------
#define LBS_MULTIPLESEL 0x0008L
#define LBS_EXTENDEDSEL 0x0800L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define LB_ERR (-1)
#define CB_ERR (-1)
#define LB_GETSEL 0x0187
#define LB_SETSEL 0x0185
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LBN_SELCHANGE 1
#define CBN_SELCHANGE 1

// ---- list view --------------------------------------------------------------
#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVIF_TEXT 0x0001
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// ---- tree view --------------------------------------------------------------
// Item handles are numbers the control's program mints; 0 is no item.
typedef struct VlTreeItem* HTREEITEM;
#define TV_FIRST 0x1100
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_CARET 0x0009
#define TVIF_TEXT 0x0001
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020

struct TVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};

// ---- tab control ------------------------------------------------------------
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCIF_TEXT 0x0001

struct TCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// ---- tool bar, up-down, date-time picker, status bar ---------------------------
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_GETBUTTONTEXTW (WM_USER + 75)
#define UDM_GETBUDDY (WM_USER + 106)
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

// ---- reading an item whole -------------------------------------------------------
// Our own message: wParam is an item index of a list box, combo box or list view,
// lParam a std::wstring* that receives the item's text whole. The result is the
// text's length, or LB_ERR for no such item.
#define VLM_GETITEMTEXT 0x03F1

// The text of item `index` of a list box, combo box or list view of any process, in
// one send (abort-if-hung, `timeoutMs`). FALSE when the item or the window is not
// there or does not answer in time.
BOOL VlGetItemText(HWND hwnd, int index, std::wstring* text, UINT timeoutMs);

// Our own message for accessibility (oleacc.h): wParam packs a screen point (x in the low
// 32 bits, y in the high ones), lParam is a std::wstring* that receives the accessible
// objects there, from the one under the point up to its root: one "<role>\t<name>\n"
// line each. The result is the number of lines; 0 when the window has none to tell.
#define VLM_ACCCHAIN 0x03F2

#pragma once
// Accessibility, as far as our code asks it: the object at a screen point (an item of an
// open menu, else a window), with its name, role and parent. A window's own program
// answers for it (VLM_ACCCHAIN, commctrl.h): an open menu's owner tells the item under
// the point, its pop-up, the item that opened it and so on up to the menu bar
// ("应用程序") or a context menu's root ("上下文"); any other window is told by its text,
// up through its parents. Library vl_oleacc.
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/user/oleacc_roles.h"


struct IAccessible : IDispatch {
  STDMETHOD(get_accParent)(IDispatch** parent) = 0;
  STDMETHOD(get_accName)(VARIANT child, BSTR* name) = 0;
  STDMETHOD(get_accRole)(VARIANT child, VARIANT* role) = 0;
};
VL_DEFINE_IID(IAccessible, "{618736E0-3C3D-11CF-810C-00AA00389B71}")

// The object at `pt`, and CHILDID_SELF in *child (VT_I4). E_FAIL when no window is there.
HRESULT AccessibleObjectFromPoint(POINT pt, IAccessible** object, VARIANT* child);

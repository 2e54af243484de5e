#pragma once
// Accessibility, as far as our code asks it: the object at a screen point (an item of an
// open menu, else a window), with its name, role and parent. A window's own program
// answers for it (VLM_ACCCHAIN, commctrl.h): an open menu's owner tells the item under
// the point, its pop-up, the item that opened it and so on up to the menu bar
// ("应用程序") or a context menu's root ("上下文"); any other window is told by its text,
// up through its parents. A window's client object and its children come from the
// window's program too (VLM_ACCTREE, acctree.h), whose objects may have a default action.
// Library vl_oleacc.
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/user/oleacc_roles.h"
#include "platform/user/winuser.h"

#define OBJID_CLIENT ((LONG)0xFFFFFFFC)

struct IAccessible : IDispatch {
  STDMETHOD(get_accParent)(IDispatch** parent) = 0;
  STDMETHOD(get_accChildCount)(LONG* count) = 0;
  // `child` a 1-based child number (VT_I4): that child object, S_FALSE for no such child.
  STDMETHOD(get_accChild)(VARIANT child, IDispatch** object) = 0;
  STDMETHOD(get_accName)(VARIANT child, BSTR* name) = 0;
  STDMETHOD(get_accDescription)(VARIANT child, BSTR* description) = 0;
  STDMETHOD(get_accRole)(VARIANT child, VARIANT* role) = 0;
  // DISP_E_MEMBERNOTFOUND for an object without one; E_FAIL when its program did not act.
  STDMETHOD(accDoDefaultAction)(VARIANT child) = 0;
};
VL_DEFINE_IID(IAccessible, "{618736E0-3C3D-11CF-810C-00AA00389B71}")

// The child argument CHILDID_SELF (VT_I4): the object itself.
inline VARIANT AccSelf() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// The object at `pt`, and CHILDID_SELF in *child (VT_I4). E_FAIL when no window is there.
HRESULT AccessibleObjectFromPoint(POINT pt, IAccessible** object, VARIANT* child);
// The client object of a window (`objectId` OBJID_CLIENT): what its program tells, else the
// window alone under its text. E_INVALIDARG for another object id, E_FAIL for no window.
HRESULT AccessibleObjectFromWindow(HWND hwnd, LONG objectId, REFIID riid, void** object);
// Children `start`… of `container`, at most `count`, as VT_DISPATCH variants; *obtained
// says how many were written. S_FALSE when fewer than `count` were there.
HRESULT AccessibleChildren(IAccessible* container, LONG start, LONG count, VARIANT* children, LONG* obtained);

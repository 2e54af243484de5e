#pragma once
// What a debug run does when an element was not found: the "Running Error" dialog, then
// the diagnosis wizard; a repaired description goes to the service and the find goes on
// with the picked element. Chrome: 0 with its layers, else 0x800090F8 with `layers`
// empty. Internet Explorer: 0 with the element (one reference for the caller) and its
// content window, else 0x800090F8 with both null. Nothing is asked outside debug runs, without a display or in
// unattended runs. The package's run hook, stopped while the wizard is open, runs again on every way out.
#include <string>

#include "platform/base/hresult.h"

#include "platform/base/types.h"

class CObjectData;
struct IDispatch;

HRESULT DiagnoseChromeObject(CObjectData* data, std::wstring& layers);
HRESULT DiagnoseIEObject(CObjectData* data, IDispatch** element, HWND* window);

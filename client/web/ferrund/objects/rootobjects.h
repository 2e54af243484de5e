#pragma once
// What the roots of both web packages hand out: a Browser or a WebDialog bound to its name
// in the object library, and a script block; and how they load the library. An empty name fails with "input params
// error."; a failed creation returns its HRESULT with error information from `source`.
#include "platform/base/hresult.h"
#include "platform/com/bstr.h"

struct IDispatch;

HRESULT NewRootBrowser(BSTR name, const wchar_t* source, IDispatch** out);
HRESULT NewRootWebDialog(BSTR name, const wchar_t* source, IDispatch** out);
HRESULT NewScriptBlock(const wchar_t* source, IDispatch** out);

// Loads the object library file of a script's run.
HRESULT LoadRootObjectLib(BSTR path, const wchar_t* source);

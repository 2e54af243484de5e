#pragma once
// SetComError: how a COM method of the test objects attaches error information to a
// failing code, so that the calling script receives the description with it:
//
//   return SetComError(hr, L"ChromeElementAction", L"ObjectNotFound");
#include <string>

#include "platform/base/hresult.h"

// Installs error information (interface IDispatch, `source`, `description`, no help) as the
// calling thread's, and returns `hr` unchanged, also when no information could be made.
HRESULT SetComError(HRESULT hr, const std::wstring& source, const std::wstring& description);

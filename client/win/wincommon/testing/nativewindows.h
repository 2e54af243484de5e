#pragma once
// Tests only: native windows of this process described by the real Windows object server.
#include <initializer_list>

#include "client/win/osprel/istandardwindows.h"
#include "platform/com/cocreate.h"
#include "platform/user/winuser.h"

namespace wincommon_testing {

// Registers window classes that answer as the default procedure does.
inline void RegisterPlainClasses(std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
}

// The object server from the library at `path`, with a reference for the caller.
inline HRESULT MakeStandardWindows(const char* path, IStandardWindows** windows) {
  return CoCreateInstanceFromLibrary(path, CLSID_StandardWindows, nullptr, IID_OF(IStandardWindows),
                                     reinterpret_cast<void**>(windows));
}

}  // namespace wincommon_testing

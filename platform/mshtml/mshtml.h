#pragma once
// The Internet Explorer stand-in as our code reaches it: the interfaces, the document of a
// content window across processes, and the shell's list of browsers.
#include <string>
#include <vector>

#include "platform/mshtml/browser_interfaces.h"
#include "platform/mshtml/dom_interfaces.h"

// The major version of the HTML engine the stand-in answers as.
inline constexpr int kMshtmlMajorVersion = 11;

// Resolves what a content window ("Internet Explorer_Server") answered to the registered
// message "WM_HTML_GETOBJECT": the document of its tab, as `riid`. E_INVALIDARG for a
// result that names no tab of a live launcher; RPC_E_SERVER_UNAVAILABLE when the tab or
// its launcher is gone. `wParam` is not used.
extern "C" VL_EXPORT HRESULT ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM wParam, void** ppv);

// The shell's window list: a browser for each tab of every running launcher, taken when
// the list is made.
HRESULT VlCreateShellWindows(IShellWindows** out);

// The print picture of a content window ("Internet Explorer_Server"): its tab's page as
// Chromium draws it (also when covered or headless), a PNG in Base64 text.
HRESULT VlCaptureContentWindow(HWND content, std::string* base64Png);

// Chooses the files of a file input (<input type="file">) as the user would: absolute
// paths of existing regular files; an empty list clears the choice. The page sees its
// input and change events. E_INVALIDARG for another element or a missing file.
HRESULT VlSetFileInputFiles(IHTMLElement* input, const std::vector<std::wstring>& paths);
// The full paths of the files a file input holds (none when nothing is chosen).
// E_INVALIDARG for another element.
HRESULT VlGetFileInputPaths(IHTMLElement* input, std::vector<std::wstring>* paths);
